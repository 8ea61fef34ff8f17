// SPDX-License-Identifier: MIT
// The modern form of the markup in the window and in the preview: the code box's context menu
// entry that chooses it, and what the preview shows of it, read from the engine.
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>
#include <QWebEnginePage>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>

#include "app/regenerate_code.h"
#include "codegen/glow_markup.h"
#include "page_probe.h"
#include "platform/toolkit_text.h"
#include "tests/child_process.h"
#include "tests/window_markup.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

const QString kEntry = QString::fromUtf8("现代浏览器格式(&M)");

QAction* EntryOf(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    if (action->text() == kEntry) return action;
  }
  return nullptr;
}

// Opens the code box's context menu as a right click does and runs `act` while it is open; the
// menu is closed afterwards if `act` left it open. False when no menu came up.
bool WithCodeBoxMenu(const std::function<void(QMenu&)>& act) {
  auto* box = qobject_cast<QTextEdit*>(WidgetOf(ids::编辑框6));
  bool opened = false;
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    opened = true;
    act(*menu);
    if (menu->isVisible()) menu->close();
  });
  const QPoint where(20, 20);
  QContextMenuEvent click(QContextMenuEvent::Mouse, where, box->viewport()->mapToGlobal(where));
  QApplication::sendEvent(box->viewport(), &click);
  return opened;
}

// The entry's ticked state as the menu shows it.
bool EntryTicked() {
  bool ticked = false;
  EXPECT_TRUE(WithCodeBoxMenu([&](QMenu& menu) {
    QAction* entry = EntryOf(menu);
    ASSERT_NE(entry, nullptr);
    ticked = entry->isChecked();
  }));
  return ticked;
}

void ToggleEntryByItsKey() {
  EXPECT_TRUE(WithCodeBoxMenu([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_M); }));
}

using ModernFormEntryTest = WindowTest;

TEST_F(ModernFormEntryTest, TheMenuKeepsTheBoxEntriesAndOffersTheFormUnticked) {
  EXPECT_TRUE(WithCodeBoxMenu([](QMenu& menu) {
    QAction* entry = EntryOf(menu);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_FALSE(entry->isChecked());
    EXPECT_EQ(menu.actions().back(), entry);
    EXPECT_GE(menu.actions().size(), 6) << "copy, paste, select all and the rest stay";
  }));
  EXPECT_EQ(Counts().regenerate, 0) << "opening the menu rebuilds nothing";
}

TEST_F(ModernFormEntryTest, TickingRebuildsAtOnceAndEveryLaterRebuildKeepsTheForm) {
  const Text input = Narrow("发光 Glow ©€\r\n第二行");
  WriteText(ids::编辑框1, input);
  ASSERT_EQ(CodeBoxText(), WindowMarkup(input.view(), "1", 65280, MarkupForm::kClassic));

  ToggleEntryByItsKey();
  EXPECT_TRUE(EntryTicked());
  EXPECT_EQ(CodeBoxText(), WindowMarkup(input.view(), "1", 65280, MarkupForm::kModern));
  EXPECT_EQ(ReadFile(PagePath()), CodeBoxText()) << "auto-preview shows the rebuilt code";

  WriteText(ids::编辑框5, Text("7"));
  EXPECT_EQ(CodeBoxText(), WindowMarkup(input.view(), "7", 65280, MarkupForm::kModern));
  WriteProperty(kMainWindow, ids::颜色选择器1, property::kCurrentColour, property::kWholeProperty,
                255);
  RegenerateOnColourChanged();
  EXPECT_EQ(CodeBoxText(), WindowMarkup(input.view(), "7", 255, MarkupForm::kModern));

  ToggleEntryByItsKey();
  EXPECT_FALSE(EntryTicked());
  EXPECT_EQ(CodeBoxText(), WindowMarkup(input.view(), "7", 255, MarkupForm::kClassic));
}

TEST_F(ModernFormEntryTest, TheGeneratorGivesTheCodeBoxesModernForm) {
  const std::string typed = "发光 Glow ©€ <b>&</b>\n第二行 😀";
  ToggleEntryByItsKey();
  WriteText(ids::编辑框5, Text("12"));
  WriteText(ids::编辑框1, Narrow("发光 Glow ©€ <b>&</b>\r\n第二行 😀"));
  const ChildResult tool =
      RunChild(VORLANTA_MARKUP_TOOL, {"--narrow", "--modern", "--strength", "12"}, typed);
  ASSERT_EQ(tool.status, 0) << tool.err;
  EXPECT_EQ(CodeBoxText(), tool.out);
}

TEST_F(ModernFormEntryTest, AHandEditStaysUntilTheNextRebuild) {
  ToggleEntryByItsKey();
  WriteText(ids::编辑框6, Text("<p>by hand</p>"));
  QTest::mouseClick(WidgetOf(ids::按钮1), Qt::LeftButton);
  EXPECT_EQ(ReadFile(PagePath()), "<p>by hand</p>");
  EXPECT_EQ(CodeBoxText(), "<p>by hand</p>");
  QWidget* input = WidgetOf(ids::编辑框1);
  input->setFocus();
  QTest::keyClicks(input, QStringLiteral("x"));
  EXPECT_EQ(CodeBoxText(), WindowMarkup("x", "1", 65280, MarkupForm::kModern));
}

TEST_F(ModernFormEntryTest, ANewlyLoadedWindowStartsWithTheClassicForm) {
  ToggleEntryByItsKey();
  ASSERT_TRUE(EntryTicked());
  DestroyWindow(kMainWindow);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(LoadWindow(kMainWindow));
  EXPECT_FALSE(EntryTicked());
  WriteText(ids::编辑框1, Text("a"));
  EXPECT_EQ(CodeBoxText(), WindowMarkup("a", "1", 65280, MarkupForm::kClassic));
}

TEST_F(ModernFormEntryTest, TheCodeBoxTooltipNamesTheEntryInOneLine) {
  const QString tip = WidgetOf(ids::编辑框6)->toolTip();
  EXPECT_TRUE(tip.contains(QString::fromUtf8("旧浏览器"))) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QString::fromUtf8("右键菜单"))) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QString::fromUtf8("现代浏览器格式"))) << tip.toStdString();
  EXPECT_FALSE(tip.contains(QLatin1Char('\n')));
  EXPECT_LE(tip.size(), 50);
  EXPECT_TRUE(WidgetOf(ids::编辑框1)->toolTip().isEmpty()) << "only the code box has one";
}

// The preview of both forms: the glow script paints the classic table with the halo that the
// modern form carries already, and leaves the modern form as a browser shows it.
struct HaloCase {
  const char* strength;
  std::int32_t colour;
};

void PrintTo(const HaloCase& halo, std::ostream* out) {
  *out << "strength \"" << halo.strength << "\", colour " << halo.colour;
}

class ModernFormPreviewTest : public WindowTest, public ::testing::WithParamInterface<HaloCase> {};

// The table's and the block's computed text-shadow, whether the script painted the table, and
// where the typed text stands: "table" once put back into it, "block" where the parser left it.
const QString kHaloProbe = QStringLiteral(
    "(() => {"
    "  const table = document.querySelector('table');"
    "  const block = document.querySelector('div[style]') || table.parentNode;"
    "  const text = [...block.childNodes].find(node => node.nodeType === Node.TEXT_NODE) ?"
    "      'block' : 'table';"
    "  return [getComputedStyle(table).textShadow, getComputedStyle(block).textShadow,"
    "          table.style.textShadow ? 'painted' : 'left alone', text].join(' | ');"
    "})()");

TEST_P(ModernFormPreviewTest, TheModernFormCarriesTheHaloThatThePreviewPaintsForTheFilter) {
  const Text input = Narrow("Glow 发光");
  const std::string strength = GetParam().strength;
  const std::int32_t colour = GetParam().colour;
  ASSERT_TRUE(
      ShowInPreview(Text(WindowMarkup(input.view(), strength, colour, MarkupForm::kClassic))));
  const QStringList classic = RunInPage(kHaloProbe).split(QStringLiteral(" | "));
  ASSERT_TRUE(
      ShowInPreview(Text(WindowMarkup(input.view(), strength, colour, MarkupForm::kModern))));
  const QStringList modern = RunInPage(kHaloProbe).split(QStringLiteral(" | "));
  ASSERT_EQ(classic.size(), 4);
  ASSERT_EQ(modern.size(), 4);

  EXPECT_EQ(classic[0], modern[1]) << "the halo of the modern block is the painted one";
  EXPECT_EQ(modern[0], modern[1]) << "the table inherits it";
  EXPECT_EQ(modern[2], QStringLiteral("left alone"));
  EXPECT_EQ(modern[3], QStringLiteral("block"));
  if (classic[0] != QStringLiteral("none")) {
    EXPECT_EQ(classic[2], QStringLiteral("painted"));
    EXPECT_EQ(classic[3], QStringLiteral("table"));
  }
}

// The colours include one with all three channels different (#123456), so that the script's
// unpacking of the colour value and the markup's are compared channel by channel.
const HaloCase kHaloCases[] = {{"1", 65280},  {"3", 255},  {"10", 16711680}, {"99", -1},
                               {"", 0},       {"ab", 255}, {"-1", 255},      {" 3", 255},
                               {"'5", 255},   {"1)", 255}, {",9", 255},      {"\"", 255},
                               {"4", 5649426}};

// The test's name: the strength as typed, each sign spelt out, and the colour.
std::string HaloCaseName(const ::testing::TestParamInfo<HaloCase>& row) {
  static const std::map<char, std::string> kSigns = {{' ', "space"}, {'\'', "apostrophe"},
                                                     {')', "paren"}, {',', "comma"},
                                                     {'"', "quote"}, {'-', "minus"}};
  std::string name = "strength";
  std::string run;  // letters and digits as they stand
  for (const char sign : std::string(row.param.strength)) {
    if (std::isalnum(static_cast<unsigned char>(sign)) != 0) {
      run += sign;
      continue;
    }
    if (!run.empty()) name += "_" + std::exchange(run, {});
    const auto word = kSigns.find(sign);
    name += "_" + (word != kSigns.end() ? word->second : std::string("sign"));
  }
  if (!run.empty()) name += "_" + run;
  if (name == "strength") name += "_empty";
  const std::int32_t colour = row.param.colour;
  return name + "_colour_" + (colour < 0 ? "minus_" : "") + std::to_string(std::abs(colour));
}

INSTANTIATE_TEST_SUITE_P(Strengths, ModernFormPreviewTest, ::testing::ValuesIn(kHaloCases),
                         HaloCaseName);

TEST_F(ModernFormPreviewTest, TheUnreadableQuoteGivesNoHaloInEitherForm) {
  const Text input("a");
  ASSERT_TRUE(ShowInPreview(Text(WindowMarkup(input.view(), "\"", 255, MarkupForm::kModern))));
  EXPECT_EQ(RunInPage(kHaloProbe).split(QStringLiteral(" | ")).value(1), QStringLiteral("none"));
}

// Where the copied modern form goes in a page: every text node of the fragment glows, and none
// of the page's own text does (its text holds "page").
struct PlaceCase {
  const char* name;
  const char* before;  // the page up to the fragment
  const char* typed;   // what the user typed, already converted
  const char* after;   // the page after the fragment
};

void PrintTo(const PlaceCase& place, std::ostream* out) { *out << place.name; }

const PlaceCase kPlaces[] = {
    {"standards_page", "<!DOCTYPE html><p>page before</p>", "Glow&nbsp;发光</P>two",
     "<p>page after</p>"},
    {"quirks_page", "<p>page before</p>", "Glow&nbsp;发光</P>two", "<p>page after</p>"},
    {"standards_open_paragraph", "<!DOCTYPE html><p>page intro ", "in&nbsp;a&nbsp;paragraph",
     " page outro</p>page tail"},
    {"quirks_open_paragraph", "<p>page intro ", "in&nbsp;a&nbsp;paragraph",
     " page outro</p>page tail"},
    {"a_typed_link", "<!DOCTYPE html>", "<a href=\"x.htm\">link</a>&nbsp;rest", "page after"},
    {"typed_font", "", "<font color=blue>blue</font>&nbsp;rest", "page after"},
    {"an_unclosed_b", "<!DOCTYPE html>", "<b>bold&nbsp;to&nbsp;the&nbsp;end", "page after"},
    {"an_unclosed_b_in_quirks", "<p>page intro ", "<b>bold", " page outro</p>"},
    {"typed_closing_span_and_div", "<div><span>page ", "a</span>b</div>c", " page after</span>"},
    {"inside_a_cell_of_the_page", "<table><tr><td>page cell ", "in&nbsp;a&nbsp;cell",
     " page cell end</td></tr></table>page after"},
};

class ModernFormPlacesTest : public WindowTest, public ::testing::WithParamInterface<PlaceCase> {};

// Every non-blank text node: "glow" or "plain" by its computed text-shadow, with its text.
const QString kTextNodes = QStringLiteral(
    "(() => {"
    "  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
    "  const seen = [];"
    "  for (let node = walk.nextNode(); node; node = walk.nextNode()) {"
    "    if (!node.data.trim()) continue;"
    "    const shadow = getComputedStyle(node.parentNode).textShadow;"
    "    seen.push((shadow === 'none' ? 'plain' : 'glow') + ':' + node.data.trim());"
    "  }"
    "  return seen.join('\\n');"
    "})()");

// The page as a browser shows it: the same engine in a bare page, without any script of ours.
QString TextNodesInABarePage(const Text& page) {
  QWebEnginePage bare;
  QSignalSpy finished(&bare, &QWebEnginePage::loadFinished);
  bare.setHtml(platform::ToToolkitText(page), QUrl(QStringLiteral("about:blank")));
  for (int tries = 0; finished.count() == 0 && tries < 120; ++tries) finished.wait(250);
  return RunInPage(&bare, kTextNodes);
}

// Each text node glows when it is the fragment's and not when it is the page's.
void ExpectGlowOnTheFragmentAlone(const QString& nodes_seen, const char* where) {
  const QStringList nodes = nodes_seen.split(QLatin1Char('\n'));
  int glowing = 0;
  for (const QString& node : nodes) {
    const bool of_the_page = node.contains(QStringLiteral("page"));
    EXPECT_EQ(node.startsWith(QStringLiteral("glow:")), !of_the_page)
        << where << ": " << node.toStdString();
    if (!of_the_page) ++glowing;
  }
  EXPECT_GE(glowing, 1) << where << ": " << nodes_seen.toStdString();
}

TEST_P(ModernFormPlacesTest, TheFragmentGlowsAndThePageAroundItDoesNot) {
  const PlaceCase& place = GetParam();
  const std::string fragment = WindowMarkup("", "4", 255, MarkupForm::kModern);
  // The typed text stands right after the opening table tag.
  const std::size_t typed_at = fragment.find("<TBODY>");
  const Text page(std::string(place.before) + fragment.substr(0, typed_at) +
                  Bytes(Narrow(place.typed)) + fragment.substr(typed_at) + place.after);
  ExpectGlowOnTheFragmentAlone(TextNodesInABarePage(page), "in a browser");
  ASSERT_TRUE(ShowInPreview(page));
  QString in_the_preview = RunInPage(kTextNodes);
  for (int tries = 0; !in_the_preview.contains(QStringLiteral("page")) && tries < 40; ++tries) {
    QTest::qWait(50);
    in_the_preview = RunInPage(kTextNodes);
  }
  ExpectGlowOnTheFragmentAlone(in_the_preview, "in the preview");
}

INSTANTIATE_TEST_SUITE_P(Pages, ModernFormPlacesTest, ::testing::ValuesIn(kPlaces),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vorlanta::testing
