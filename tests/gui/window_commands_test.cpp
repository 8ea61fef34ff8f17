// SPDX-License-Identifier: MIT
// The three buttons below the code box: clearing the input, copying the code, the home page.
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "core/process_files.h"
#include "home_page.h"
#include "platform/brief_note.h"
#include "platform/run_command_line.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

namespace fs = std::filesystem;

const std::string kEmptyFrame =
    "<TABLE style=\"FILTER: glow(color=65280, strength=1)\" width=287><TBODY></TBODY></TABLE>";

void Click(ControlId button) { QTest::mouseClick(WidgetOf(button), Qt::LeftButton); }

using ClearInputTest = WindowTest;

TEST_F(ClearInputTest, FromTheStartItRebuildsTheFrameAndThePreview) {
  Click(ids::按钮2);
  EXPECT_EQ(Counts().regenerate, 1) << "the write raises TextChanged although nothing changed";
  EXPECT_EQ(CodeBoxText(), kEmptyFrame);
  EXPECT_EQ(Counts().show_preview, 2) << "Created, then the auto-preview";
  EXPECT_EQ(ReadFile(PagePath()), kEmptyFrame);
}

TEST_F(ClearInputTest, WithAutoPreviewOffOnlyTheCodeIsRebuilt) {
  const std::string page_at_start = ReadFile(PagePath());
  QTest::mouseClick(WidgetOf(ids::选择框1), Qt::LeftButton);
  ASSERT_EQ(ReadInteger(ids::选择框1, property::kTicked), 0);
  WriteText(ids::编辑框1, Narrow("你好 world"));
  Click(ids::按钮2);
  EXPECT_EQ(Bytes(ReadText(ids::编辑框1)), "");
  EXPECT_EQ(CodeBoxText(), kEmptyFrame);
  EXPECT_EQ(Counts().show_preview, 1) << "only Created showed the preview";
  EXPECT_EQ(ReadFile(PagePath()), page_at_start);
}

using CopyCodeTest = WindowTest;

// The text as plain text on this platform has it: each CR LF line break as one LF.
std::string WithLfLineBreaks(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

// What the clipboard holds as plain text, in narrow bytes with its line breaks as they are.
std::string ClipboardBytes() {
  const QByteArray utf8 = QGuiApplication::clipboard()->text().toUtf8();
  return narrow::FromUtf8(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

TEST_F(CopyCodeTest, TheClipboardHoldsExactlyTheCodeBoxText) {
  // Something else on the clipboard first, in several formats.
  auto* earlier = new QMimeData;
  earlier->setHtml(QStringLiteral("<b>old</b>"));
  earlier->setText(QStringLiteral("old"));
  QGuiApplication::clipboard()->setMimeData(earlier);

  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"right after start: the blurb, line breaks included", [] {}},
      {"after a rebuild", [] { WriteText(ids::编辑框1, Narrow("Glow 世界\r\nline 2")); }},
      {"after a hand edit",
       [] {
         QWidget* code = WidgetOf(ids::编辑框6);
         code->setFocus();
         QTest::keyClick(code, Qt::Key_End, Qt::ControlModifier);
         QTest::keyClick(code, Qt::Key_Return);
         TypeText(code, QStringLiteral("手改 edit ★"));
       }},
      {"an empty code box", [] { WriteText(ids::编辑框6, Text()); }},
  };
  for (const Case& c : cases) {
    c.prepare();
    Click(ids::按钮3);
    EXPECT_EQ(ClipboardBytes(), WithLfLineBreaks(CodeBoxText())) << c.name;
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"})
        << c.name << ": plain text only, nothing left of before";
  }
  EXPECT_EQ(Counts().regenerate, 1) << "copying runs no routine";
}

// The code box keeps CR LF inside; the clipboard, a boundary with other programs, has LF alone,
// while a CR or an LF that stands alone in the box stays as it is.
TEST_F(CopyCodeTest, TheBlurbIsCopiedWithLfLineBreaks) {
  Click(ids::按钮3);
  const QString text = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(text.startsWith(QStringLiteral("\n Vorlanta"))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n")));
  EXPECT_FALSE(text.contains(QLatin1Char('\r'))) << text.toStdString();
  EXPECT_EQ(CodeBoxText().substr(0, 2), "\r\n") << "the box keeps CR LF";
}

// The brief note beside a button, as the tooltip bubble shows it; empty when none is up within
// `patience_ms`.
QString NoteShown(int patience_ms = 2000) {
  for (int waited = 0; platform::BriefNoteShown().isEmpty() && waited < patience_ms; waited += 25) {
    QTest::qWait(25);
  }
  return platform::BriefNoteShown();
}

TEST_F(CopyCodeTest, ABriefNoteSaysHowManyCharactersWereCopiedAndTheCaptionStays) {
  const QString caption = qobject_cast<QPushButton*>(WidgetOf(ids::按钮3))->text();
  WriteText(ids::编辑框6, Narrow("发光\r\nab😀"));  // a line break counts once, 😀 once
  Click(ids::按钮3);
  EXPECT_EQ(NoteShown(), QString::fromUtf8("已复制 6 个字符"));
  EXPECT_EQ(qobject_cast<QPushButton*>(WidgetOf(ids::按钮3))->text(), caption);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  WriteText(ids::编辑框6, Text());
  Click(ids::按钮3);
  EXPECT_EQ(NoteShown(), QString::fromUtf8("已复制 0 个字符"));
}

// A folder of stand-in programs on a PATH of its own; each records its arguments, its folder
// and one variable of its environment into a file beside it.
class CommandLineTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    bin_ = folder_ / "bin";
    fs::create_directory(bin_);
    saved_path_ = std::getenv("PATH");
    setenv("PATH", bin_.c_str(), 1);
    setenv("VORLANTA_TEST_MARK", "inherited", 1);
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    unsetenv("VORLANTA_TEST_MARK");
    WindowTest::TearDown();
  }

  void StandIn(const std::string& name) const {
    const fs::path script = bin_ / name;
    std::ofstream(script) << "#!/bin/sh\n"
                          << "{ echo \"" << name << "\"; for a in \"$@\"; do echo \"[$a]\"; done;"
                          << " pwd; echo \"$VORLANTA_TEST_MARK\"; } > \"" << Record().string()
                          << ".part\"\n/bin/mv \"" << Record().string() << ".part\" \""
                          << Record().string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
  }

  [[nodiscard]] fs::path Record() const { return folder_ / "record.txt"; }

  // Waits for the stand-in to have written its record.
  [[nodiscard]] std::string AwaitRecord() const {
    for (int i = 0; i < 1000 && !fs::exists(Record()); ++i) QTest::qWait(10);
    return ReadFile(Record());
  }

  [[nodiscard]] static std::string Here() { return fs::current_path().string(); }

  fs::path bin_;
  std::string saved_path_;
};

TEST_F(CommandLineTest, TheHomePageButtonStartsExplorerWithTheAddress) {
  StandIn("explorer");
  StandIn("xdg-open");
  Click(ids::按钮4);
  EXPECT_EQ(AwaitRecord(),
            "explorer\n[" + std::string(setting::kHomePage) + "]\n" + Here() + "\ninherited\n");
}

// What the process's environment held when it started, as the kernel keeps it: the flags that
// the program gives its own web engine come later, and must not reach the programs it starts.
std::string StartingValue(const std::string& name) {
  const std::string block = ReadFile("/proc/self/environ");
  for (std::size_t at = 0; at < block.size();) {
    const std::size_t end = block.find('\0', at);
    const std::string entry = block.substr(at, end - at);
    if (entry.starts_with(name + "=")) return "[" + entry.substr(name.size() + 1) + "]";
    at = end == std::string::npos ? block.size() : end + 1;
  }
  return "unset";
}

TEST_F(CommandLineTest, TheOpenerGetsTheEngineFlagsAsTheUserHadThemNotThoseOfOurEngine) {
  ASSERT_NE(std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"), nullptr) << "our engine has its flags";
  const fs::path script = bin_ / "xdg-open";
  std::ofstream(script) << "#!/bin/sh\n"
                        << "if [ \"${QTWEBENGINE_CHROMIUM_FLAGS+set}\" = set ]; then"
                        << " echo \"[$QTWEBENGINE_CHROMIUM_FLAGS]\"; else echo unset; fi > \""
                        << Record().string() << ".part\"\n/bin/mv \"" << Record().string()
                        << ".part\" \"" << Record().string() << "\"\n";
  fs::permissions(script, fs::perms::owner_all);
  Click(ids::按钮4);
  EXPECT_EQ(AwaitRecord(), StartingValue("QTWEBENGINE_CHROMIUM_FLAGS") + "\n");
}

TEST_F(CommandLineTest, WithoutExplorerTheUrlOpenerGetsTheAddress) {
  StandIn("xdg-open");
  Click(ids::按钮4);
  EXPECT_EQ(AwaitRecord(),
            "xdg-open\n[" + std::string(setting::kHomePage) + "]\n" + Here() + "\ninherited\n");
}

TEST_F(CommandLineTest, WithNeitherNothingHappensAndTheResultIsFalse) {
  Click(ids::按钮4);
  EXPECT_EQ(NoteShown(), QString::fromUtf8("无法打开主页：找不到 explorer 或 xdg-open"));
  EXPECT_FALSE(platform::RunCommandLine(Text("explorer https://example.org/"), false));
  EXPECT_FALSE(platform::RunCommandLine(Text(""), false));
  EXPECT_FALSE(fs::exists(Record()));
  EXPECT_TRUE(WidgetOf(ids::按钮4)->window()->isVisible());
}

// An opener that fails at once (no browser to hand the address to) is named beside the button;
// one that does its work says nothing.
TEST_F(CommandLineTest, AnOpenerThatFailsAtOnceIsNamedBesideTheButton) {
  const fs::path opener = bin_ / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nexit 3\n";
  fs::permissions(opener, fs::perms::owner_all);
  Click(ids::按钮4);
  EXPECT_EQ(NoteShown(5000), QString::fromUtf8("无法打开主页：打开程序退出，状态 3"));

  for (int waited = 0; !platform::BriefNoteShown().isEmpty() && waited < 5000; waited += 25) {
    QTest::qWait(25);
  }
  ASSERT_EQ(platform::BriefNoteShown(), QString()) << "the note goes away by itself";
  StandIn("xdg-open");
  Click(ids::按钮4);
  EXPECT_FALSE(AwaitRecord().empty());
  EXPECT_EQ(NoteShown(500), QString());
}

// The children of this process that are forks of it, such as the helper that watches a program
// started without waiting: running, or ended and not yet collected.
std::vector<pid_t> OwnForks() {
  const std::optional<std::string> own_name =
      ReadNamedLine(ProcessFilePath(getpid(), "status"), "Name");
  std::vector<pid_t> forks;
  for (const pid_t process : ProcessIds()) {
    const std::optional<ProcessStat> stat = ReadProcessStat(ProcessFilePath(process, "stat"));
    if (!stat || stat->parent != getpid()) continue;
    if (ReadNamedLine(ProcessFilePath(process, "status"), "Name") == own_name) {
      forks.push_back(process);
    }
  }
  return forks;
}

TEST_F(CommandLineTest, WaitingReturnsOnceTheProgramHasEndedAndLeavesNoZombie) {
  StandIn("tool");
  EXPECT_TRUE(platform::RunCommandLine(Text("tool \"two words\" plain"), true));
  EXPECT_EQ(ReadFile(Record()), "tool\n[two words]\n[plain]\n" + Here() + "\ninherited\n")
      << "the record is there as soon as the call returns";

  fs::remove(Record());
  EXPECT_TRUE(platform::RunCommandLine(Text("tool once"), false));
  EXPECT_EQ(AwaitRecord(), "tool\n[once]\n" + Here() + "\ninherited\n");
  // The started program has ended, and so the helper that watched it, which is collected: no fork
  // of this process is left, and none of our children is left unreaped.
  EXPECT_TRUE(QTest::qWaitFor([] { return OwnForks().empty(); }, 10000))
      << "the helper is still there: " << OwnForks().size();
  for (const pid_t process : ProcessIds()) {
    const std::optional<ProcessStat> stat = ReadProcessStat(ProcessFilePath(process, "stat"));
    if (!stat) continue;
    EXPECT_FALSE(stat->parent == getpid() && stat->state == 'Z') << "zombie " << process;
  }
}

}  // namespace
}  // namespace vorlanta::testing
