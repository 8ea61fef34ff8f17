// SPDX-License-Identifier: MIT
// The page file beside the executable and the HTML view that shows it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QWebEnginePage>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "core/file_descriptor.h"
#include "core/run_directory.h"
#include "page_probe.h"
#include "preview/page_place.h"
#include "preview/page_scheme.h"
#include "tests/scoped_variable.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

namespace fs = std::filesystem;

// Waits until the view has finished the navigations started so far.
void WaitForLoad(QSignalSpy& finished, int count) {
  for (int tries = 0; finished.count() < count && tries < 40; ++tries) finished.wait(250);
  ASSERT_GE(finished.count(), count);
}

void ClickPreview() { QTest::mouseClick(WidgetOf(ids::按钮1), Qt::LeftButton); }

using PreviewTest = WindowTest;

TEST_F(PreviewTest, StartWritesTheBlurbAndSendsTheViewToIt) {
  const std::string expected = CodeBoxText();
  EXPECT_EQ(ReadFile(PagePath()), expected) << "no byte-order mark, header or terminator";
  EXPECT_EQ(Page()->requestedUrl(), PageUrl(QString::fromStdString(PagePath())));
}

// A folder whose name is no valid UTF-8 (here the byte 0xE9 of "café" in Latin-1) is still the
// folder that holds the executable: the page is written there and the view shows it from there.
TEST_F(PreviewTest, AFolderWhoseNameIsNoUtf8StillShowsItsPage) {
  const std::string folder = folder_.string() + "/caf\xE9";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  FixRunDirectoryFromNative(folder + "/vorlanta");
  QSignalSpy finished(HtmlView(), &HtmlViewControl::shown);
  WriteText(ids::编辑框6, Narrow("<p id=t>Café 世界 from the odd folder</p>"));
  ClickPreview();
  WaitForLoad(finished, 1);
  EXPECT_EQ(ReadFile(fs::path(folder) / "演示.htm"),
            Bytes(Narrow("<p id=t>Café 世界 from the odd folder</p>")));
  EXPECT_FALSE(fs::exists(folder_ / "caf?")) << "no look-alike folder";
  EXPECT_EQ(PageFileNativePath(Page()->requestedUrl()).toStdString(), folder + "/演示.htm");
  EXPECT_EQ(
      RunInPage(QStringLiteral(
          "document.getElementById('t') ? document.getElementById('t').textContent : 'missing'")),
      QStringLiteral("Café 世界 from the odd folder"));
}

TEST_F(PreviewTest, EmptyCodeBoxGivesAZeroBytePage) {
  WriteText(ids::编辑框6, Text());
  ClickPreview();
  EXPECT_TRUE(fs::exists(PagePath()));
  EXPECT_EQ(fs::file_size(PagePath()), 0U);
}

TEST_F(PreviewTest, EachPreviewReplacesTheFileAndTheViewShowsTheNewContent) {
  QSignalSpy finished(HtmlView(), &HtmlViewControl::shown);
  WriteText(ids::编辑框6, Text("<p id=t>first preview, the longer one</p>"));
  ClickPreview();
  WaitForLoad(finished, 1);
  EXPECT_EQ(RunInPage(QStringLiteral("document.getElementById('t').textContent")),
            QStringLiteral("first preview, the longer one"));

  WriteText(ids::编辑框6, Narrow("<p id=t>第二</p>"));
  ClickPreview();
  WaitForLoad(finished, 2);
  EXPECT_EQ(ReadFile(PagePath()), Bytes(Narrow("<p id=t>第二</p>")));
  EXPECT_EQ(RunInPage(QStringLiteral("document.getElementById('t').textContent")),
            QStringLiteral("第二"))
      << "the same path shows the file's current content, read in the narrow code page";
}

// The preview's text once the view has settled on a page whose text holds `part`; what it shows
// after 10 s otherwise.
QString PreviewTextWith(const QString& part) {
  QString text;
  for (int tries = 0; tries < 200; ++tries) {
    text = RunInPage(QStringLiteral("document.body ? document.body.innerText : ''"));
    if (text.contains(part)) break;
    QTest::qWait(50);
  }
  return text;
}

// What `script` gives in the page once it gives `wanted` (a file the page reads may come after
// its text); what it gives after 10 s otherwise.
QString InPageOnceItIs(const QString& script, const QString& wanted) {
  QString value;
  for (int tries = 0; tries < 200; ++tries) {
    value = RunInPage(script);
    if (value == wanted) break;
    QTest::qWait(50);
  }
  return value;
}

const QString kCannotWrite = QString::fromUtf8("无法写入预览页面");

// The page goes into the user's own folder where this user may not write it beside the
// executable (a system-wide install): the preview shows it from there, with the files beside it,
// and the page left beside the executable keeps what it holds. Once the page there can be written
// again, it goes there.
TEST_F(PreviewTest, APageThisUserMayNotWriteGoesIntoTheUsersOwnFolder) {
  const fs::path runtime = folder_ / "runtime";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const ScopedVariable runtime_folder("XDG_RUNTIME_DIR", runtime.string());
  const fs::path own_page = runtime / "vorlanta" / "演示.htm";
  fs::create_directory(runtime / "vorlanta");
  fs::permissions(runtime / "vorlanta", fs::perms(0755));
  std::ofstream(runtime / "vorlanta" / "beside.css") << "#t { color: rgb(1, 2, 3) }";

  std::ofstream(PagePath(), std::ios::trunc) << "older";
  fs::permissions(PagePath(), fs::perms::owner_read);
  WriteText(ids::编辑框6, Narrow("<link rel=stylesheet href=beside.css>"
                                 "<p id=t>用户的 folder: 发光 &amp; 𠀋</p>"));
  ClickPreview();
  EXPECT_EQ(ReadFile(PagePath()), "older");
  EXPECT_EQ(ReadFile(own_page), CodeBoxText());
  EXPECT_EQ(fs::status(runtime / "vorlanta").permissions(), fs::perms::owner_all);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(
      PreviewTextWith(QString::fromUtf8("用户的")).contains(QString::fromUtf8("发光 & 𠀋")));
  EXPECT_EQ(InPageOnceItIs(QStringLiteral("getComputedStyle(document.getElementById('t')).color"),
                           QStringLiteral("rgb(1, 2, 3)")),
            QStringLiteral("rgb(1, 2, 3)"))
      << "a file beside the page is read beside the page";

  fs::permissions(PagePath(), fs::perms::owner_read | fs::perms::owner_write);
  WriteText(ids::编辑框1, Narrow("back 回来"));
  EXPECT_TRUE(PreviewTextWith(QString::fromUtf8("回来")).contains(QString::fromUtf8("回来")));
  EXPECT_EQ(ReadFile(PagePath()), CodeBoxText());
}

// A write that cannot be made beside the executable nor in the user's own folder shows why in
// the preview, naming the file tried last, with the reason and no box; the window goes on
// working, and the next write that succeeds shows the page again.
TEST_F(PreviewTest, ARefusedWriteSaysWhyInThePreviewWithoutABox) {
  const fs::path runtime = folder_ / "runtime";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  std::ofstream(runtime / "vorlanta") << "a file where the folder would go";
  const ScopedVariable runtime_folder("XDG_RUNTIME_DIR", runtime.string());
  std::ofstream(PagePath(), std::ios::trunc) << "older";
  fs::permissions(PagePath(), fs::perms::owner_read);
  WriteText(ids::编辑框6, Narrow("<p>发光 new</p>"));
  ClickPreview();
  EXPECT_EQ(ReadFile(PagePath()), "older");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  const QString notice = PreviewTextWith(kCannotWrite);
  EXPECT_TRUE(notice.contains(kCannotWrite)) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QString::fromStdString((runtime / "vorlanta" / "演示.htm").string())))
      << notice.toStdString();
  EXPECT_TRUE(notice.contains(QString::fromUtf8("文件夹不存在或不可写入"))) << notice.toStdString();
  EXPECT_FALSE(notice.contains(QStringLiteral("older"))) << "no stale page without a word";

  fs::permissions(PagePath(), fs::perms::owner_read | fs::perms::owner_write);
  WriteText(ids::编辑框1, Narrow("back 回来"));
  EXPECT_TRUE(PreviewTextWith(QString::fromUtf8("回来")).contains(QString::fromUtf8("回来")));
  EXPECT_EQ(ReadFile(PagePath()), CodeBoxText());
}

// A page that is in use elsewhere is not written around: the preview says so.
TEST_F(PreviewTest, APageLockedByAnotherProgramIsNamedInThePreview) {
  const FileDescriptor holder(::open(PagePath().c_str(), O_RDONLY));
  ASSERT_EQ(::flock(holder.get(), LOCK_EX), 0);
  WriteText(ids::编辑框1, Narrow("locked 锁"));
  const QString notice = PreviewTextWith(kCannotWrite);
  EXPECT_TRUE(notice.contains(QString::fromUtf8("页面文件正被其他程序锁定")))
      << notice.toStdString();
  EXPECT_TRUE(notice.contains(QString::fromStdString(PagePath().string()))) << notice.toStdString();
}

TEST_F(PreviewTest, AFolderAtThePagesNameIsNamedInThePreview) {
  fs::remove(PagePath());
  fs::create_directory(PagePath());
  ClickPreview();
  const QString notice = PreviewTextWith(kCannotWrite);
  EXPECT_TRUE(notice.contains(QString::fromUtf8("不是普通文件"))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QString::fromLocal8Bit(std::strerror(EISDIR))))
      << notice.toStdString();
}

// A folder whose name holds a line feed and a carriage return is named in the notice with both,
// as the file system has them.
TEST_F(PreviewTest, ANoticeNamesTheFolderWithEveryCharacterOfItsName) {
  const std::string folder = folder_.string() + "/line\nfeed\rreturn 文件夹";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  FixRunDirectoryFromNative(folder + "/vorlanta");
  fs::create_directory(fs::path(folder) / "演示.htm");
  ClickPreview();
  ASSERT_TRUE(PreviewTextWith(kCannotWrite).contains(kCannotWrite));
  const QString file_line = RunInPage(QStringLiteral("document.querySelector('p').textContent"));
  EXPECT_EQ(file_line.toStdString(), "文件：" + folder + "/演示.htm");
}

// A link at the page's name gets a page of its own, and the preview shows the current code; the
// file it pointed to, and the other name of a hard link, keep what they hold.
TEST_F(PreviewTest, ALinkAtThePagesNameGetsAPageOfItsOwn) {
  const fs::path elsewhere = folder_ / "notes.txt";
  std::ofstream(elsewhere) << "the user's notes";
  fs::remove(PagePath());
  fs::create_symlink(elsewhere, PagePath());
  WriteText(ids::编辑框1, Narrow("via the link 链接"));
  EXPECT_TRUE(PreviewTextWith(QString::fromUtf8("链接")).contains(QString::fromUtf8("链接")));
  EXPECT_EQ(ReadFile(elsewhere), "the user's notes");
  EXPECT_FALSE(fs::is_symlink(PagePath()));

  fs::remove(PagePath());
  fs::create_hard_link(elsewhere, PagePath());
  WriteText(ids::编辑框1, Narrow("via the hard link 硬链接"));
  EXPECT_TRUE(PreviewTextWith(QString::fromUtf8("硬链接")).contains(QString::fromUtf8("硬链接")));
  EXPECT_EQ(ReadFile(elsewhere), "the user's notes");
  EXPECT_EQ(fs::hard_link_count(elsewhere), 1U);
}

// What the window shows is what it wrote, also when another program (a second copy of Vorlanta
// in the same folder) writes the same file right after it, before the engine asks for the page;
// the file itself holds the last write.
TEST_F(PreviewTest, ThePreviewShowsWhatThisWindowWroteNotWhatAnotherWroteSince) {
  WriteText(ids::编辑框6, Narrow("<p>this window 本窗口</p>"));
  ClickPreview();
  std::ofstream(PagePath(), std::ios::trunc) << "<p>the other window</p>";
  EXPECT_TRUE(PreviewTextWith(QString::fromUtf8("本窗口")).contains(QString::fromUtf8("本窗口")));
  EXPECT_EQ(ReadFile(PagePath()), "<p>the other window</p>");
}

// The page file can be written but not read when it is shown (something else stands there by
// then): the preview says so rather than showing the engine's blank error page.
TEST_F(PreviewTest, APageThatCannotBeReadSaysWhyInThePreview) {
  fs::remove(PagePath());
  ASSERT_EQ(::mkfifo(PagePath().c_str(), 0666), 0);
  HtmlView()->Navigate(Text(narrow::FromUtf8(PagePath().string())));
  const QString notice = PreviewTextWith(QString::fromUtf8("无法读取预览页面"));
  EXPECT_TRUE(notice.contains(QString::fromUtf8("无法读取预览页面"))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QString::fromStdString(PagePath().string()))) << notice.toStdString();
}

TEST_F(PreviewTest, AutoPreviewFollowsEveryRebuildOnlyWhileTicked) {
  QWidget* input = WidgetOf(ids::编辑框1);
  input->setFocus();
  QTest::keyClicks(input, QStringLiteral("a"));
  EXPECT_EQ(Counts().regenerate, 1);
  EXPECT_EQ(Counts().show_preview, 2);
  EXPECT_EQ(ReadFile(PagePath()), CodeBoxText());

  QTest::mouseClick(WidgetOf(ids::选择框1), Qt::LeftButton);  // untick: nothing happens yet
  EXPECT_EQ(Counts().show_preview, 2);
  const std::string page_before = ReadFile(PagePath());
  input->setFocus();
  QTest::keyClicks(input, QStringLiteral("b"));
  EXPECT_EQ(Counts().regenerate, 2);
  EXPECT_EQ(Counts().show_preview, 2);
  EXPECT_EQ(ReadFile(PagePath()), page_before);
}

TEST_F(PreviewTest, PreviewButtonWritesTheCodeBoxAsItIsWithoutRebuilding) {
  QTest::mouseClick(WidgetOf(ids::选择框1), Qt::LeftButton);
  WriteText(ids::编辑框1, Text("typed"));
  auto* code = qobject_cast<QTextEdit*>(WidgetOf(ids::编辑框6));
  code->setFocus();
  code->moveCursor(QTextCursor::End);
  QTest::keyClicks(code, QStringLiteral("!"));
  const int rebuilds = Counts().regenerate;
  ClickPreview();
  EXPECT_EQ(Counts().regenerate, rebuilds);
  EXPECT_EQ(ReadFile(PagePath()), CodeBoxText());
  EXPECT_EQ(ReadFile(PagePath()).back(), '!');
}

TEST_F(PreviewTest, ThePagesOwnScriptsDoNotRunSoNoDialogShowsAndTheTextSizeIsMedium) {
  EXPECT_DOUBLE_EQ(Page()->zoomFactor(), 1.0);
  QSignalSpy finished(HtmlView(), &HtmlViewControl::shown);
  WriteText(ids::编辑框6, Text("<p id=t>x</p><script>alert('a'); confirm('b'); prompt('c');"
                               "document.getElementById('t').textContent = 'ran';</script>"));
  ClickPreview();
  WaitForLoad(finished, 1);
  EXPECT_EQ(RunInPage(QStringLiteral("document.getElementById('t').textContent")),
            QStringLiteral("x"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  for (const QWidget* top : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(top->isVisible() && top != WidgetOf(ids::编辑框1)->window())
        << "a window of the page's own: " << top->metaObject()->className();
  }
}

// Each view has a page state of its own: a second view, sent to a page in another folder, leaves
// the first one serving its own page and the files of its own folder, and each shows its own.
TEST_F(PreviewTest, EachViewServesItsOwnPageAndFolder) {
  const TempFolder other_folder("other");
  QImage image(12, 7, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString((folder_ / "first.png").string())));
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString((other_folder.path() / "second.png").string())));
  ASSERT_TRUE(ShowInPreview(Narrow("<img id=i src=first.png><p id=t>第一 first</p>")));

  const std::unique_ptr<QWidget> host(new QWidget);
  HtmlViewControl second(kMainWindow, HtmlView()->record(), host.get());
  QSignalSpy second_shown(&second, &HtmlViewControl::shown);
  const fs::path second_page = other_folder.path() / "演示.htm";
  const Text second_code = Narrow("<img id=i src=second.png><p id=t>第二 second</p>");
  std::ofstream(second_page, std::ios::binary) << Bytes(second_code);
  second.ShowPage(Narrow(second_page.string()), second_code);
  ASSERT_TRUE(second_shown.wait(10000));

  // Each page reads a file beside it anew, as a page does that shows an image later.
  const auto read_again = [](QWebEnginePage* page, const char* file) {
    RunInPage(page, QStringLiteral("window.again = new Image(); window.again.src = '%1?again'; 1")
                        .arg(QLatin1String(file)));
    QString width;
    for (int tries = 0; tries < 400; ++tries) {
      width = RunInPage(
          page, QStringLiteral("window.again.complete ? String(window.again.naturalWidth) : ''"));
      if (!width.isEmpty()) break;
      QTest::qWait(25);
    }
    return width;
  };
  EXPECT_EQ(read_again(Page(), "first.png"), QStringLiteral("12"));
  EXPECT_EQ(read_again(second.page(), "second.png"), QStringLiteral("12"));
  // And each shows its own page when it is loaded again.
  const auto reloaded_text = [](QWebEnginePage* page) {
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    EXPECT_TRUE(loaded.wait(10000));
    return RunInPage(
        page,
        QStringLiteral(
            "document.getElementById('t') ? document.getElementById('t').textContent : 'none'"));
  };
  EXPECT_EQ(reloaded_text(Page()), QString::fromUtf8("第一 first"));
  EXPECT_EQ(reloaded_text(second.page()), QString::fromUtf8("第二 second"));
}

// Where the page goes without a window: a build for a system-wide install never writes beside the
// executable, and neither does a program that could not tell its own folder, whose empty run
// directory must not be taken for the root folder.
TEST(PagePlace, ThePageGoesIntoTheUsersOwnFolderWhereTheBuildOrTheStartSaysSo) {
  TempFolder temp("page-place");
  const fs::path runtime = temp.path() / "runtime";
  fs::create_directory(runtime);
  const ScopedVariable runtime_folder("XDG_RUNTIME_DIR", runtime.string());
  const fs::path own_page = runtime / "vorlanta" / "演示.htm";

  FixRunDirectory(narrow::FromUtf8((temp.path() / "vorlanta").string()));
  PagePlace system_wide(true);
  const PagePlace::Written written = system_wide.Write("<p>系统 wide</p>");
  EXPECT_TRUE(written.outcome.written());
  EXPECT_EQ(written.path.view(), narrow::FromUtf8(own_page.string()));
  EXPECT_EQ(ReadFile(own_page), "<p>系统 wide</p>");
  EXPECT_FALSE(fs::exists(temp.path() / "演示.htm"));

  fs::remove(own_page);
  FixRunDirectoryFromNative("");
  PagePlace unknown_folder(false);
  EXPECT_TRUE(unknown_folder.Write("<p>no folder of its own</p>").outcome.written());
  EXPECT_EQ(ReadFile(own_page), "<p>no folder of its own</p>");
  EXPECT_FALSE(fs::exists("/演示.htm")) << "the root folder is never the page's";

  FixRunDirectory(narrow::FromUtf8((temp.path() / "vorlanta").string()));
  PagePlace beside(false);
  EXPECT_TRUE(beside.Write("<p>beside</p>").outcome.written());
  EXPECT_EQ(ReadFile(temp.path() / "演示.htm"), "<p>beside</p>");
}

TEST(HtmlViewAddress, PathsAndAddressesBecomeUrls) {
  // Local files, by path or by file address, go through the page scheme.
  EXPECT_EQ(PageFilePath(AddressToUrl(Text("/tmp/a b.htm"))), QStringLiteral("/tmp/a b.htm"));
  EXPECT_EQ(PageFilePath(AddressToUrl(Text("file:///tmp/a%20b.htm"))),
            QStringLiteral("/tmp/a b.htm"));
  EXPECT_EQ(AddressToUrl(Text("about:blank")), QUrl(QStringLiteral("about:blank")));
  EXPECT_EQ(AddressToUrl(Text("https://example.org/x")).host(), QStringLiteral("example.org"));
  EXPECT_EQ(PageFilePath(AddressToUrl(Text("/t/"
                                           "\xD1\xDD\xCA\xBE.htm"))),
            QStringLiteral("/t/演示.htm"));
  EXPECT_EQ(AddressToUrl(Text("/t/"
                              "\xD1\xDD\xCA\xBE.htm")),
            PageUrl(QStringLiteral("/t/演示.htm")));
  EXPECT_TRUE(PageFilePath(QUrl(QStringLiteral("file:///t/x.htm"))).isEmpty());
  EXPECT_EQ(AddressToUrl(Text("page.htm"), Text("help.chm")).toString(),
            QStringLiteral("its:help.chm::page.htm"));
}

}  // namespace
}  // namespace vorlanta::testing
