// SPDX-License-Identifier: MIT
// The preview reads every page in the narrow code page, whatever the text looks like, and the
// files beside the page load as they would beside a file.
#include <sys/stat.h>
#include <QImage>
#include <algorithm>
#include <fstream>

#include "page_probe.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

namespace fs = std::filesystem;

// Each test hands markup to ShowInPreview, which fills the code box, clicks the preview button and
// waits for the load, and then asks the engine by script what became of it. The parameterised test
// compares the page file's bytes, the character set and the body's text for one row of the table.
// The folder tests first put files into folder_, because the page asks for them while it loads,
// and then check which of them came through.
struct MixedText {
  const char* name;
  const char* code;       // the code box's text, UTF-8 here
  const char* body_text;  // what the engine's page body holds, UTF-8
};

// Short texts that users type, the kind an encoding guess gets wrong.
void PrintTo(const MixedText& text, std::ostream* out) { *out << text.name; }

// The two texts of a row differ where innerText follows the layout: spaces at the ends go (" 😀 "
// gives "😀"), a line break in the source becomes one space, and a br becomes \n.
const MixedText kMixedTexts[] = {
    {"latin-with-one-chinese", "Hello 世", "Hello 世"},
    {"latin-accents", "café au lait", "café au lait"},
    {"cyrillic", "Привет, мир", "Привет, мир"},
    {"outside-gbk", " 😀 ", "😀"},
    {"symbols", "€ © ± → ★", "€ © ± → ★"},
    {"two-lines", "Hello 世\r\nsecond line", "Hello 世 second line"},
    {"line-break-between", "café<br>Привет 😀", "café\nПривет 😀"},
    {"glyphs-and-marks", "ÀÉÎõü – “quoted” …", "ÀÉÎõü – “quoted” …"},
};

class PageDecodingTest : public WindowTest, public ::testing::WithParamInterface<MixedText> {};

TEST_P(PageDecodingTest, TheEngineReadsThePageInTheNarrowCodePage) {
  const MixedText& text = GetParam();
  const Text code = Narrow(text.code);
  ASSERT_TRUE(ShowInPreview(code));
  // With nothing added to the file, no mark or tag in it names the encoding, so the character set
  // checked next has to reach the engine some other way.
  EXPECT_EQ(ReadFile(PagePath()), Bytes(code)) << "the file holds the code box's bytes alone";
  EXPECT_EQ(RunInPage(QStringLiteral("document.characterSet")), QStringLiteral("GB18030"));
  EXPECT_EQ(RunInPage(QStringLiteral("document.body.innerText")).toStdString(), text.body_text);
  // A body without a layout box would give 0 rectangles here.
  EXPECT_EQ(RunInPage(QStringLiteral("String(document.body.getClientRects().length)")),
            QStringLiteral("1"))
      << "the page is laid out once it has been parsed";
}

INSTANTIATE_TEST_SUITE_P(MixedTexts, PageDecodingTest, ::testing::ValuesIn(kMixedTexts),
                         [](const auto& test) {
                           std::string name = test.param.name;
                           // GoogleTest takes only letters, digits and underscores in a
                           // parameter's name, so "two-lines" becomes "two_lines".
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

using PageFolderTest = WindowTest;

// How wide the named image came out, once it has loaded or failed; 0 when it did not load.
int ImageWidth(const char* id) {
  // complete turns true for a failed image as well, so the wait also ends for refused ones.
  const QString settled =
      QStringLiteral("String(document.getElementById('%1').complete)").arg(QLatin1String(id));
  for (int tries = 0; tries < 400 && RunInPage(settled) != QStringLiteral("true"); ++tries) {
    QTest::qWait(25);
  }
  return RunInPage(
             QStringLiteral("document.getElementById('%1').naturalWidth").arg(QLatin1String(id)))
      .toInt();
}

TEST_F(PageFolderTest, ImagesAndStyleSheetsBesideThePageLoadAndNothingOutsideItDoes) {
  // The width of 7 is what ImageWidth later looks for as the sign of a loaded picture.
  QImage dot(7, 3, QImage::Format_RGB32);
  dot.fill(Qt::red);
  ASSERT_TRUE(dot.save(QString::fromStdString((folder_ / "dot.png").string())));
  fs::create_directory(folder_ / "pictures");
  ASSERT_TRUE(dot.save(QString::fromStdString((folder_ / "pictures" / "点.png").string())));
  std::ofstream(folder_ / "look.css") << "p { color: rgb(1, 2, 3); }";
  // Outside the folder: beside it, and reached through a link inside it.
  const fs::path outside = folder_.string() + "-outside.png";
  // A real picture lies at the outside path, so a width of 0 means it was refused, not that it was
  // absent.
  ASSERT_TRUE(dot.save(QString::fromStdString(outside.string())));
  fs::create_symlink(outside, folder_ / "link.png");

  ASSERT_TRUE(
      ShowInPreview(Narrow("<link rel=stylesheet href=look.css><p id=p>图</p>"
                           "<img id=beside src=dot.png><img id=below src=\"pictures/点.png\">"
                           "<img id=up src=\"../" +
                           outside.filename().string() +
                           "\">"
                           "<img id=link src=link.png><img id=absolute src=\"file://" +
                           outside.string() + "\">")));
  EXPECT_EQ(ImageWidth("beside"), 7);
  EXPECT_EQ(ImageWidth("below"), 7);
  EXPECT_EQ(RunInPage(QStringLiteral("getComputedStyle(document.getElementById('p')).color")),
            QStringLiteral("rgb(1, 2, 3)"));
  EXPECT_EQ(ImageWidth("up"), 0) << "a file beside the folder";
  EXPECT_EQ(ImageWidth("link"), 0) << "a link out of the folder";
  EXPECT_EQ(ImageWidth("absolute"), 0) << "a file address";
  fs::remove(outside);
}

TEST_F(PageFolderTest, APipeBesideThePageIsNotReadAndHoldsNothingUp) {
  // Opening a pipe to read normally blocks until a writer comes, and none does here; ShowInPreview
  // would give up after about 30 s and return false.
  ASSERT_EQ(mkfifo((folder_ / "pipe.htm").c_str(), 0600), 0);
  ASSERT_TRUE(ShowInPreview(Text("<iframe id=f src=pipe.htm></iframe><p id=t>page</p>")));
  EXPECT_EQ(RunInPage(QStringLiteral("document.getElementById('t').innerText")),
            QStringLiteral("page"));
}

TEST_F(PageFolderTest, TheFolderItselfIsNotListed) {
  std::ofstream(folder_ / "private.txt") << "x";
  ASSERT_TRUE(ShowInPreview(Text("<iframe id=f src=\"./\"></iframe><p>page</p>")));
  // A frame whose document is withheld has a null contentDocument; the catch turns that into a
  // text without the file's name.
  const QString frame = RunInPage(QStringLiteral(
      "(() => { try { return document.getElementById('f').contentDocument.body.innerText; }"
      "         catch (e) { return 'unreadable'; } })()"));
  EXPECT_FALSE(frame.contains(QStringLiteral("private.txt"))) << frame.toStdString();
}

}  // namespace
}  // namespace vorlanta::testing
