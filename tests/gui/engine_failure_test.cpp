// SPDX-License-Identifier: MIT
// The web engine failing: a missing helper process at start, a page process that dies.
#include <signal.h>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <fstream>

#include "core/process_files.h"
#include "page_probe.h"
#include "preview/engine_start.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

namespace fs = std::filesystem;

struct BadHelper {
  const char* name;
  const char* path;  // relative paths are taken inside the program's folder
};

const BadHelper kBadHelpers[] = {
    {"no_such_file", "/nonexistent/QtWebEngineProcess"},
    {"not_a_program", "plain.txt"},
    {"a_folder", "folder"},
};

void PrintTo(const BadHelper& helper, std::ostream* out) { *out << helper.name; }

class MissingHelperTest : public ::testing::TestWithParam<BadHelper> {};

// The program itself, copied into a fresh folder so that its page file lands there, started with
// a helper process path that names no program.
TEST_P(MissingHelperTest, TheProgramShowsTheLoadFailureAndEndsWithMinusOne) {
  const TempFolder temp("helper");
  const fs::path& folder = temp.path();
  fs::copy_file(VORLANTA_PROGRAM, folder / "vorlanta");
  std::ofstream(folder / "plain.txt") << "not a program";
  fs::create_directory(folder / "folder");
  const fs::path helper = folder / GetParam().path;

  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("QTWEBENGINEPROCESS_PATH"),
                     QString::fromStdString(helper.string()));
  environment.insert(QStringLiteral("VORLANTA_ANSWER_BOXES"), QStringLiteral("1"));
  program.setProcessEnvironment(environment);
  program.setStandardInputFile(QProcess::nullDevice());
  program.start(QString::fromStdString((folder / "vorlanta").string()), {});
  ASSERT_TRUE(program.waitForFinished(120000));
  const QString errors = QString::fromUtf8(program.readAllStandardError());

  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
  EXPECT_EQ(program.exitCode(), 255) << errors.toStdString();
  EXPECT_TRUE(
      errors.contains(QStringLiteral("BOX[错误|运行时出错!\n\n错误信息：载入启动窗口失败\n]")))
      << errors.toStdString();
  EXPECT_TRUE(errors.contains(QStringLiteral("vorlanta: the web engine's helper is not at ") +
                              QString::fromStdString(helper.string()) + QLatin1Char('\n')))
      << "where the helper was looked for: " << errors.toStdString();
}

// With nobody to answer it, the box waits; a termination signal answers it as OK does, and the
// program ends with -1 as after OK.
TEST(MissingHelperBox, ATerminationSignalAnswersTheBox) {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    const TempFolder temp("helper");
    const fs::path& folder = temp.path();
    fs::copy_file(VORLANTA_PROGRAM, folder / "vorlanta");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINEPROCESS_PATH"),
                       QString::fromStdString((folder / "none").string()));
    environment.remove(QStringLiteral("VORLANTA_ANSWER_BOXES"));
    // The toolkit says on standard error where it draws a window (its painting log), and so when
    // the box is on the screen.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("qt.widgets.painting=true"));
    program.setProcessEnvironment(environment);
    program.setStandardInputFile(QProcess::nullDevice());
    program.start(QString::fromStdString((folder / "vorlanta").string()), {});
    ASSERT_TRUE(program.waitForStarted(60000));
    // The helper's absence is reported, and then the box drawn.
    QByteArray errors;
    const auto box_drawn = [&errors] {
      const qsizetype reported = errors.indexOf("helper is not at");
      if (reported < 0) return false;
      for (const QByteArray& line : errors.mid(reported).split('\n')) {
        if (line.contains("Flushing QRegion(") && line.contains(") of QMessageBox(")) return true;
      }
      return false;
    };
    for (int tries = 0; !box_drawn() && program.state() == QProcess::Running && tries < 600;
         ++tries) {
      program.waitForReadyRead(100);
      errors += program.readAllStandardError();
    }
    ASSERT_TRUE(box_drawn()) << errors.toStdString();
    EXPECT_EQ(program.state(), QProcess::Running) << "the box waits for an answer";
    ::kill(static_cast<pid_t>(program.processId()), signal_number);
    ASSERT_TRUE(program.waitForFinished(30000)) << "the signal answered the box";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 255);
  }
}

INSTANTIATE_TEST_SUITE_P(BadHelpers, MissingHelperTest, ::testing::ValuesIn(kBadHelpers),
                         [](const auto& test) { return std::string(test.param.name); });

constexpr char kGlowPage[] =
    "<TABLE style=\"FILTER: glow(color=255, strength=5)\" width=287>again</P>"
    "<TBODY></TBODY></TABLE>";

// The page's text and whether the glow script has drawn the table's halo.
QString TextAndGlow() {
  return RunInPage(QStringLiteral(
      "document.body.innerText.trim() + '|' +"
      "(document.querySelector('table').style.textShadow !== '' ? 'glow' : 'no glow')"));
}

// The page process's parent: the helper that starts page processes, or this process itself.
pid_t ParentOf(pid_t pid) {
  return static_cast<pid_t>(ReadNamedNumber(ProcessFilePath(pid, "status"), "PPid").value_or(0));
}

pid_t PageProcess() { return static_cast<pid_t>(Page()->renderProcessPid()); }

// Kills the page process, and the helper that started it too when asked (when this process did
// not start it itself), and waits until the page is new.
void KillThePageProcess(bool its_starter_too) {
  QWebEnginePage* before = Page();
  const pid_t pid = PageProcess();
  ASSERT_GT(pid, 0);
  const pid_t starter = ParentOf(pid);
  QSignalSpy ended(before, &QWebEnginePage::renderProcessTerminated);
  if (its_starter_too && starter != getpid()) {
    ASSERT_EQ(kill(starter, SIGKILL), 0);
  }
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  for (int tries = 0; ended.count() == 0 && tries < 120; ++tries) ended.wait(250);
  ASSERT_EQ(ended.count(), 1);
  for (int tries = 0; Page() == before && tries < 120; ++tries) QTest::qWait(25);
}

using PageProcessTest = WindowTest;

TEST_F(PageProcessTest, AfterThePageProcessDiesTheNextPreviewShowsThePageWithItsGlow) {
  ASSERT_TRUE(ShowInPreview(Text(kGlowPage)));
  ASSERT_EQ(TextAndGlow().toStdString(), "again|glow");
  for (int round = 0; round < 2; ++round) {
    KillThePageProcess(false);
    ASSERT_TRUE(ShowInPreview(Narrow(std::string(kGlowPage) + "<p>第" + std::to_string(round))));
    EXPECT_EQ(TextAndGlow().toStdString(), "again\n\n第" + std::to_string(round) + "|glow");
  }
}

TEST_F(PageProcessTest, AfterThePageProcessAndItsStarterDieTheNextPreviewShowsAllTheSame) {
  ASSERT_TRUE(ShowInPreview(Text(kGlowPage)));
  const bool sandboxed = !EngineSandboxIsOff();
  if (sandboxed && ParentOf(PageProcess()) != getpid()) {
    GTEST_SKIP() << "with the sandbox on, page processes come from a helper the engine never "
                    "starts again";
  }
  EXPECT_EQ(ParentOf(PageProcess()), getpid()) << "without the sandbox, no helper starts them";
  KillThePageProcess(true);
  ASSERT_TRUE(ShowInPreview(Text(kGlowPage)));
  EXPECT_EQ(TextAndGlow().toStdString(), "again|glow");
}

// The page's text and glow once they are `expected`, asked again for up to 30 s while the page is
// replaced; what was seen last when they never are. A page on its way holds its text before its
// glow is drawn and before it is laid out, so nothing less than the whole of it is waited for.
QString TextAndGlowBecomes(const std::string& expected) {
  QString seen;
  for (int tries = 0; tries < 300; ++tries) {
    seen = TextAndGlow();
    if (seen.toStdString() == expected) break;
    QTest::qWait(100);
  }
  return seen;
}

// Waits for the page's process to be a live one other than `old`.
pid_t NewPageProcess(pid_t old) {
  for (int tries = 0; tries < 600; ++tries) {
    const pid_t now = PageProcess();
    if (now > 0 && now != old) return now;
    QTest::qWait(50);
  }
  return 0;
}

TEST_F(PageProcessTest, AfterThePageProcessDiesThePageIsShownAgainAtOnce) {
  ASSERT_TRUE(ShowInPreview(Text(kGlowPage)));
  KillThePageProcess(false);
  EXPECT_EQ(TextAndGlowBecomes("again|glow").toStdString(), "again|glow")
      << "shown again without a new preview";
}

// A key typed while the page's process is dying: its preview is the one shown on the new page.
TEST_F(PageProcessTest, APreviewAskedForWhileThePageIsDyingIsTheOneShown) {
  ASSERT_TRUE(ShowInPreview(Text(kGlowPage)));
  ASSERT_EQ(::kill(PageProcess(), SIGKILL), 0);
  WriteText(ids::编辑框6, Narrow(std::string(kGlowPage) + "<p>最新"));
  QTest::mouseClick(WidgetOf(ids::按钮1), Qt::LeftButton);
  EXPECT_EQ(TextAndGlowBecomes("again\n\n最新|glow").toStdString(), "again\n\n最新|glow");
}

// A page that ends its process each time it is shown: shown again once, then named in the
// preview; and when even that notice's process ends, the engine runs no pages any more, which the
// preview says in words of the toolkit's own.
TEST_F(PageProcessTest, APageThatEndsItsProcessAgainIsNamedAndThenThePreviewStopsForGood) {
  ASSERT_TRUE(ShowInPreview(Text(kGlowPage)));
  const pid_t first = PageProcess();
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  const pid_t second = NewPageProcess(first);
  ASSERT_GT(second, 0) << "the page is shown again";
  ASSERT_EQ(::kill(second, SIGKILL), 0);
  const pid_t third = NewPageProcess(second);
  ASSERT_GT(third, 0);
  QString notice;
  for (int tries = 0; !notice.contains(QString::fromUtf8("页面进程")) && tries < 300; ++tries) {
    notice = RunInPage(QStringLiteral("document.body ? document.body.innerText : ''"));
    QTest::qWait(100);
  }
  EXPECT_TRUE(notice.contains(QString::fromUtf8("页面进程停止"))) << notice.toStdString();

  ASSERT_EQ(::kill(third, SIGKILL), 0);
  QLabel* stopped = nullptr;
  for (int tries = 0; stopped == nullptr && tries < 300; ++tries) {
    QTest::qWait(50);
    stopped = HtmlView()->view()->parentWidget()->findChild<QLabel*>();
  }
  ASSERT_NE(stopped, nullptr);
  EXPECT_TRUE(stopped->isVisible());
  EXPECT_TRUE(stopped->text().contains(QString::fromUtf8("请重新启动程序")))
      << stopped->text().toStdString();
  EXPECT_FALSE(HtmlView()->view()->isVisible());
  // The window goes on working: the code is still rebuilt and written.
  WriteText(ids::编辑框1, Text("still"));
  EXPECT_NE(ReadFile(PagePath()).find(">still<"), std::string::npos);
}

// A real page that ends its page process each time (tables nested 1,500 deep): shown again once,
// then named in the preview; the next page shows as ever.
TEST_F(PageProcessTest, APageNestedTooDeepIsNamedAndTheNextOneShows) {
  std::string page;
  for (int depth = 0; depth < 1500; ++depth) page += "<table><tr><td>";
  WriteText(ids::编辑框6, Text(page + "deep"));
  QTest::mouseClick(WidgetOf(ids::按钮1), Qt::LeftButton);
  QString notice;
  for (int tries = 0; !notice.contains(QString::fromUtf8("页面进程停止")) && tries < 600; ++tries) {
    QTest::qWait(100);
    notice = RunInPage(QStringLiteral("document.body ? document.body.innerText : ''"));
  }
  EXPECT_TRUE(notice.contains(QString::fromUtf8("页面进程停止"))) << notice.toStdString();
  ASSERT_TRUE(ShowInPreview(Text(kGlowPage)));
  EXPECT_EQ(TextAndGlowBecomes("again|glow").toStdString(), "again|glow");
}

// Code larger than the preview shows: the page file holds its exact bytes, and the preview says
// in words that it cannot show it, with the file and its size; the next page shows as ever.
TEST_F(PageProcessTest, APageTooLargeToShowIsWrittenAndNamedInWords) {
  // 演示：发光文字 𠀀 (outside GBK) in a glow table, repeated past the limit.
  const std::string unit = Bytes(Narrow(
      "<TABLE style=\"FILTER: glow(color=255, strength=5)\" width=287>演示：发光文字 𠀀 a&nbsp;b"
      "</P><TBODY></TBODY></TABLE>\r\n"));
  std::string code;
  code.reserve(kLargestPageShown + unit.size());
  while (code.size() <= kLargestPageShown) code += unit;
  WriteText(ids::编辑框6, Text(code));
  QSignalSpy shown(HtmlView(), &HtmlViewControl::shown);
  QTest::mouseClick(WidgetOf(ids::按钮1), Qt::LeftButton);
  for (int tries = 0; shown.count() == 0 && tries < 240; ++tries) shown.wait(250);
  ASSERT_GT(shown.count(), 0);

  EXPECT_TRUE(ReadFile(PagePath()) == code) << "the page file holds the code's exact bytes";
  const QString notice = RunInPage(QStringLiteral("document.body.innerText"));
  EXPECT_TRUE(notice.contains(QString::fromUtf8("页面太大，预览无法显示"))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QString::number(code.size()) + QString::fromUtf8(" 字节")))
      << notice.toStdString();
  EXPECT_TRUE(notice.contains(QString::fromUtf8("页面文件已照常写入"))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QString::fromStdString(PagePath().string()))) << notice.toStdString();
  EXPECT_TRUE(HtmlView()->view()->isVisible());

  ASSERT_TRUE(ShowInPreview(Text(kGlowPage)));
  EXPECT_EQ(TextAndGlowBecomes("again|glow").toStdString(), "again|glow");
}

}  // namespace
}  // namespace vorlanta::testing
