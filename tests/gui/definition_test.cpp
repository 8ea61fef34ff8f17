// SPDX-License-Identifier: MIT
// The window as other definitions describe it: the runtime takes each field from the definition,
// so a definition that asks for what Vorlanta's own does not gets it.
#include <QAbstractButton>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QTextEdit>
#include <functional>

#include "app/main_window_data.h"
#include "core/run_directory.h"
#include "forms/colour_palette.h"
#include "forms/palette_colours.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

// Checks that the runtime builds the main window from the records it is given: each test changes a
// freshly built template, loads it and looks at the resulting widgets. RecordOf gives the change a
// reference into the template, so what it writes is what the window is built from, and it throws
// for an id without a record. Load applies the change before the window exists. TearDown takes the
// window down again, and tests with several rounds call it themselves between loads.
ControlRecord& RecordOf(WindowTemplate& window, ControlId id) {
  for (ControlRecord& record : window.records) {
    if (record.id == id) return record;
  }
  throw std::logic_error("no such record");
}

// Loads the main window from its definition as changed by `change`.
class DefinitionTest : public ::testing::Test {
 protected:
  void Load(const std::function<void(WindowTemplate&)>& change) {
    ProgramParts parts = CountingParts();
    // The template is built and changed when the program asks for its windows, so the lambda keeps
    // its own copy of `change`.
    parts.windows = [change] {
      std::vector<WindowTemplate> windows;
      windows.push_back(BuildMainWindowTemplate());
      change(windows.front());
      return windows;
    };
    // Cleared before loading, so each window's counts start from zero.
    Counts() = {};
    PrepareProgram(parts);
    FixRunDirectory(narrow::FromUtf8((run_folder_.path() / "vorlanta").string()));
    ASSERT_TRUE(LoadWindow(kMainWindow));
    // Clicks, keys and focus need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(ids::编辑框1)->window()));
  }

  // Runs once more at the end of tests that call it in a loop, when the window is already gone.
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    DestroyWindow(kMainWindow);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static std::int32_t Colour() { return ReadInteger(ids::颜色选择器1, property::kCurrentColour); }

  static ColourPalette* OpenPalette() {
    QWidget* picker = WidgetOf(ids::颜色选择器1);
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->rect().center());
    return qobject_cast<ColourPalette*>(QApplication::activePopupWidget());
  }

  TempFolder run_folder_{"definition"};
};

TEST_F(DefinitionTest, APickerThatOffersTransparentShowsTheEntryAboveTheGridAndTakesIt) {
  Load([](WindowTemplate& window) {
    // Keeps the start colour, green, and turns on the transparent entry.
    RecordOf(window, ids::颜色选择器1).properties = ColourPickerProperties{65280, true};
  });
  ColourPalette* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  const QRect entry = palette->EntryRect(ColourPalette::kTransparent);
  EXPECT_LT(entry.bottom(), palette->EntryRect(0).top()) << "above the grid";
  QTest::mouseMove(palette, entry.center());
  QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, entry.center());
  // Compared as unsigned, since the property is a signed integer and reads as -16777216.
  EXPECT_EQ(static_cast<std::uint32_t>(Colour()), 0xFF000000U);
  EXPECT_EQ(Counts().regenerate, 1) << "the choice raises ColourChanged";
  // The colour set through the property stays as given where the entry is offered.
  WriteProperty(kMainWindow, ids::颜色选择器1, property::kCurrentColour, property::kWholeProperty,
                PropertyValue(static_cast<std::int32_t>(0xFF000000U)));
  EXPECT_EQ(static_cast<std::uint32_t>(Colour()), 0xFF000000U);
}

TEST_F(DefinitionTest, WithoutTheEntryTransparentStandsForBlackAndThePaletteHasNone) {
  Load([](WindowTemplate&) {});
  WriteProperty(kMainWindow, ids::颜色选择器1, property::kCurrentColour, property::kWholeProperty,
                PropertyValue(static_cast<std::int32_t>(0xFF000000U)));
  EXPECT_EQ(Colour(), 0);
  ColourPalette* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  // The grid starts at the palette's top margin: nothing lies above it.
  EXPECT_LT(palette->EntryRect(0).top(), palette->EntryRect(7).top());
  EXPECT_LE(palette->EntryRect(0).top(), 8);
}

TEST_F(DefinitionTest, EnterMovesTheFocusWhereTheWindowAsksForIt) {
  for (const bool moves : {false, true}) {
    SCOPED_TRACE(moves ? "Enter moves the focus" : "Enter does nothing");
    Load([moves](WindowTemplate& window) {
      // The first record is the window's own; std::get throws if it holds anything else.
      std::get<WindowProperties>(window.records.front().properties).enter_moves_focus = moves;
    });
    QWidget* strength = WidgetOf(ids::编辑框5);
    strength->setFocus();
    // Focus changes arrive through events, so the key is sent only once the box has it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FocusedControl() == ShownControl(ids::编辑框5); }));
    QTest::keyClick(strength, Qt::Key_Return);
    EXPECT_EQ(FocusedControl(), moves ? ShownControl(ids::编辑框6) : ShownControl(ids::编辑框5));
    // A box of many lines keeps Enter for its new line either way.
    QWidget* input = WidgetOf(ids::编辑框1);
    input->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FocusedControl() == ShownControl(ids::编辑框1); }));
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(FocusedControl(), ShownControl(ids::编辑框1));
    // The next round loads the same window again, so this one has to go first.
    TearDown();
  }
}

TEST_F(DefinitionTest, TheEditBoxesBorderAndHiddenSelectionComeFromTheirRecords) {
  for (const bool asked : {true, false}) {
    SCOPED_TRACE(asked ? "border and hidden selection" : "neither");
    Load([asked](WindowTemplate& window) {
      for (const ControlId id : {ids::编辑框6.id, ids::编辑框5.id}) {
        // Taken by reference, so both settings are written into the record itself.
        auto& box = std::get<EditBoxProperties>(RecordOf(window, id).properties);
        box.sunken_border = asked;
        box.hide_selection = asked;
      }
    });
    auto* code = qobject_cast<QTextEdit*>(WidgetOf(ids::编辑框6));
    auto* strength = qobject_cast<QLineEdit*>(WidgetOf(ids::编辑框5));
    ASSERT_NE(code, nullptr);
    ASSERT_NE(strength, nullptr);
    // The two boxes are different widget classes and tell of a border differently, by frame shape
    // and by hasFrame().
    EXPECT_EQ(code->frameShape() != QFrame::NoFrame, asked);
    EXPECT_EQ(strength->hasFrame(), asked);
    for (QWidget* box : {static_cast<QWidget*>(code), static_cast<QWidget*>(strength)}) {
      const QPalette& colours = box->palette();
      // A hidden selection is one painted in the background colour while the window is inactive:
      // Highlight equals Base in the Inactive group exactly when the record asked for it.
      EXPECT_EQ(colours.color(QPalette::Inactive, QPalette::Highlight) ==
                    colours.color(QPalette::Inactive, QPalette::Base),
                asked)
          << box->objectName().toStdString();
    }
    TearDown();
  }
}

TEST_F(DefinitionTest, AControlGoesIntoTheContainerItsRecordNames) {
  Load([](WindowTemplate& window) {
    ControlRecord& label = RecordOf(window, ids::标签1);
    label.container = ids::分组框1;
    // Left, top, width and height, measured from the container once one is named.
    label.place = {20, 30, 56, 24};
  });
  QWidget* label = WidgetOf(ids::标签1);
  EXPECT_EQ(label->parentWidget(), WidgetOf(ids::分组框1));
  EXPECT_EQ(label->geometry(), QRect(20, 30, 56, 24)) << "its place is inside the container";
  EXPECT_TRUE(label->isVisible());
  // The strength box still has the window as its parent, so the label's changed record did not
  // take it along.
  EXPECT_EQ(WidgetOf(ids::编辑框5)->parentWidget(), label->window())
      << "the others stay where they were";
}

}  // namespace
}  // namespace vorlanta::testing
