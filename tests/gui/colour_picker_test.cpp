// SPDX-License-Identifier: MIT
// The colour picker and its palette with real mouse and key events: opening, highlighting,
// accepting, cancelling, and the colour dialog behind its seam.
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSet>
#include <QToolTip>
#include <optional>
#include <set>

#include "forms/colour_palette.h"
#include "forms/colour_picker.h"
#include "forms/palette_colours.h"
#include "platform/colour_dialog.h"
#include "platform/toolkit_text.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

// The numbers count cells row by row from 0, seven to a row, so these three share the second row
// (7 to 13) and Right steps from one to the next.
constexpr int kRed = 9;     // 红色 in the grid
constexpr int kGreen = 10;  // 绿色, the colour at start
constexpr int kBlue = 12;   // 蓝色

// The value is 0x00BBGGRR in a signed 32-bit integer: red reads as 255, green as 65280 and blue as
// 16711680.
std::int32_t Colour() { return ReadInteger(ids::颜色选择器1, property::kCurrentColour); }
QWidget* Picker() { return WidgetOf(ids::颜色选择器1); }
// Null means that no popup is open, or that the open one is not a palette; the tests read null as
// "closed".
ColourPalette* OpenPalette() {
  return qobject_cast<ColourPalette*>(QApplication::activePopupWidget());
}

class ColourPickerTest : public WindowTest {
 protected:
  // The chooser goes first: the one a test installs captures that test's locals by reference, and
  // they are gone by now. A palette left open by a failed assertion is closed before the base
  // fixture takes its turn.
  void TearDown() override {
    platform::SetColourChooserForTesting({});
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    WindowTest::TearDown();
  }

  // Opens the palette as a user does, with a click on the picker.
  ColourPalette* ClickPicker() {
    // The click returns while the palette is still open, so the caller can go on to drive it with
    // events.
    QTest::mouseClick(Picker(), Qt::LeftButton, Qt::NoModifier, Picker()->rect().center());
    return OpenPalette();
  }

  // Moves the pointer onto an entry; a pointer already resting there is moved off it first, as
  // only a change of place is a move.
  static void Hover(ColourPalette* palette, int entry) {
    const QPoint at = palette->EntryRect(entry).center();
    QTest::mouseMove(palette, at + QPoint(1, 1));
    QTest::mouseMove(palette, at);
  }

  // Taking a cell closes the palette, so callers fetch a new pointer from ClickPicker or
  // OpenPalette before going on.
  static void ClickEntry(ColourPalette* palette, int entry) {
    Hover(palette, entry);
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, palette->EntryRect(entry).center());
  }

  // What the user meets going over the whole palette with the pointer, a point every 3 pixels
  // (a cell is 18 wide): the cells highlighted on the way and the names their tooltips give.
  struct PaletteScan {
    // Sets, because an 18-pixel cell is met about six times on each scan line and must count once.
    std::set<int> cells;
    QSet<QString> names;
  };
  static PaletteScan ScanPalette(ColourPalette* palette) {
    PaletteScan scan;
    for (int y = 0; y < palette->height(); y += 3) {
      for (int x = 0; x < palette->width(); x += 3) {
        const QPoint at(x, y);
        // The event goes straight to the palette with no button held, so the scan highlights but
        // can never take a cell.
        QMouseEvent move(QEvent::MouseMove, at, palette->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(palette, &move);
        // Only numbers from 0 up are cells. The scan also crosses the entry for other colours,
        // which must not add to the 32 cells expected.
        if (palette->highlighted() >= 0) scan.cells.insert(palette->highlighted());
        QHelpEvent help(QEvent::ToolTip, at, palette->mapToGlobal(at));
        QApplication::sendEvent(palette, &help);
        // A place without a tooltip gives an empty text and is skipped; a name still showing from
        // the point before is already in the set.
        if (!QToolTip::text().isEmpty()) scan.names.insert(QToolTip::text());
      }
    }
    return scan;
  }

  // Nothing changed: the start colour, no rebuild, the blurb still in the code box.
  void ExpectUnchanged(const std::string& how) const {
    // This fits only a test that has accepted nothing so far: the rebuild counter is compared with
    // 0, not with an earlier reading.
    EXPECT_EQ(Colour(), 65280) << how;
    EXPECT_EQ(Counts().regenerate, 0) << how;
    EXPECT_EQ(OpenPalette(), nullptr) << how << ": the palette must be closed";
  }
};

TEST_F(ColourPickerTest, AClickOpensThePaletteBelowThePickerOnTheCurrentColour) {
  ColourPalette* palette = ClickPicker();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(palette->isVisible());
  // The palette's top left corner meets the picker's bottom left corner, both in screen
  // coordinates.
  EXPECT_EQ(palette->pos(), Picker()->mapToGlobal(QPoint(0, Picker()->height())));
  EXPECT_EQ(palette->highlighted(), kGreen);
  // 32 cells, 7 to a row, and the entry for other colours below them.
  const PaletteScan scan = ScanPalette(palette);
  EXPECT_EQ(scan.cells.size(), 32U) << "cells the pointer highlights";
  EXPECT_EQ(scan.names.size(), 32) << "colour names the tooltips give";
  // Cell 7 starts the second row, one cell height and a gap of 3 pixels below cell 0.
  EXPECT_EQ(palette->EntryRect(7).top(),
            palette->EntryRect(0).top() + palette->EntryRect(0).height() + 3);
  // 28 is 4 * 7, so the fifth row holds just the four cells 28 to 31.
  EXPECT_EQ(palette->EntryRect(31).top(), palette->EntryRect(28).top());
  // QRect::bottom() is the last row of pixels inside the rectangle, so being greater means that
  // the two do not overlap.
  EXPECT_GT(palette->EntryRect(ColourPalette::kOtherColours).top(),
            palette->EntryRect(31).bottom());
  EXPECT_EQ(Colour(), 65280) << "opening changes nothing";
  EXPECT_EQ(Counts().regenerate, 0);
}

// The 16 standard colours come first, from 黑色 to 白色, as the user meets them: each cell's
// tooltip names it, and taking it gives the colour value 0x00BBGGRR of its HTML colour. Written
// down here as names and #RRGGBB, not read from the palette's own table.
TEST_F(ColourPickerTest, TheSixteenStandardColoursComeFirstByNameAndValue) {
  struct Standard {
    const char* name;  // UTF-8
    std::uint32_t rgb;
  };
  const Standard standards[] = {
      {"黑色", 0x000000}, {"深红", 0x800000}, {"深绿", 0x008000}, {"深黄", 0x808000},
      {"深蓝", 0x000080}, {"紫色", 0x800080}, {"深青", 0x008080}, {"灰色", 0x808080},
      {"银色", 0xC0C0C0}, {"红色", 0xFF0000}, {"绿色", 0x00FF00}, {"黄色", 0xFFFF00},
      {"蓝色", 0x0000FF}, {"洋红", 0xFF00FF}, {"青色", 0x00FFFF}, {"白色", 0xFFFFFF}};
  int cell = 0;
  for (const Standard& standard : standards) {
    // Each round needs a palette of its own, as taking the cell at the end of the round closes it.
    ColourPalette* palette = ClickPicker();
    ASSERT_NE(palette, nullptr) << standard.name;
    const QPoint at = palette->EntryRect(cell).center();
    // Sending the help event directly shows the tooltip at once, without waiting for the pointer
    // to rest.
    QHelpEvent help(QEvent::ToolTip, at, palette->mapToGlobal(at));
    QApplication::sendEvent(palette, &help);
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8(standard.name)) << cell;
    ClickEntry(palette, cell);
    // Red and blue change places and green stays: 蓝色, 0x0000FF, becomes 0xFF0000, which is
    // 16711680. The top byte stays 0, so the cast below never gives a negative number.
    const std::uint32_t bgr =
        ((standard.rgb & 0xFF) << 16) | (standard.rgb & 0xFF00) | (standard.rgb >> 16);
    EXPECT_EQ(Colour(), static_cast<std::int32_t>(bgr)) << standard.name;
    ++cell;
  }
}

TEST_F(ColourPickerTest, SpaceAltDownAndF4OpenItButEnterDoesNothing) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers held;
    bool opens;
  };
  const Case cases[] = {{"Space", Qt::Key_Space, Qt::NoModifier, true},
                        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, true},
                        {"F4", Qt::Key_F4, Qt::NoModifier, true},
                        {"Enter", Qt::Key_Return, Qt::NoModifier, false},
                        {"Down alone", Qt::Key_Down, Qt::NoModifier, false}};
  for (const Case& c : cases) {
    Picker()->setFocus();
    QTest::keyClick(Picker(), c.key, c.held);
    ColourPalette* palette = OpenPalette();
    EXPECT_EQ(palette != nullptr, c.opens) << c.name;
    // Without this the palette would still be open in the next round, and a key that opens nothing
    // would seem to have opened it.
    if (palette != nullptr) QTest::keyClick(palette, Qt::Key_Escape);
  }
  ExpectUnchanged("after opening and cancelling");
}

TEST_F(ColourPickerTest, HighlightingByMouseOrKeysChangesNothing) {
  ColourPalette* palette = ClickPicker();
  ASSERT_NE(palette, nullptr);
  Hover(palette, 3);
  EXPECT_EQ(palette->highlighted(), 3);
  QTest::keyClick(palette, Qt::Key_Right);
  QTest::keyClick(palette, Qt::Key_Down);
  // From 3, Right goes to 4 and Down adds a row of seven, giving 11.
  EXPECT_EQ(palette->highlighted(), 11);
  EXPECT_EQ(Colour(), 65280);
  EXPECT_EQ(Counts().regenerate, 0);
  QTest::keyClick(palette, Qt::Key_Escape);
}

TEST_F(ColourPickerTest, ArrowKeysWalkTheGridAndReachTheEntryBelowIt) {
  struct Step {
    int from;
    Qt::Key key;
    int to;
  };
  constexpr int kOther = ColourPalette::kOtherColours;
  // Left and Right move by one, also across the end of a row (6 to 7); Up and Down move by seven.
  // A step before cell 0 stays put, and a step past cell 31 lands on the entry below: 27 + 7 is
  // 34, so even the fourth row reaches it from its last column.
  const Step steps[] = {
      {kGreen, Qt::Key_Right, 11},
      {6, Qt::Key_Right, 7},
      {7, Qt::Key_Left, 6},
      {0, Qt::Key_Left, 0},
      {0, Qt::Key_Up, 0},
      {3, Qt::Key_Down, 10},
      {10, Qt::Key_Up, 3},
      {31, Qt::Key_Right, kOther},
      {27, Qt::Key_Down, kOther},
      {30, Qt::Key_Down, kOther},
      {kOther, Qt::Key_Down, kOther},
      {kOther, Qt::Key_Right, kOther},
  };
  for (const Step& step : steps) {
    ColourPalette* palette = ClickPicker();
    ASSERT_NE(palette, nullptr);
    // Walk to the starting entry by the mouse, which only highlights.
    Hover(palette, step.from);
    // If the pointer did not reach the starting cell, the key's result would mean nothing, so the
    // test stops here and prints where the palette and the pointer are.
    ASSERT_EQ(palette->highlighted(), step.from)
        << "palette at " << palette->x() << "," << palette->y() << " cursor " << QCursor::pos().x()
        << "," << QCursor::pos().y();
    QTest::keyClick(palette, step.key);
    EXPECT_EQ(palette->highlighted(), step.to) << "from " << step.from << " key " << step.key;
    QTest::keyClick(palette, Qt::Key_Escape);
  }
  // Up from the entry below the grid goes back to the cell it was reached from.
  ColourPalette* palette = ClickPicker();
  // 29 is neither the first nor the last cell of its row, so coming back to it shows that the
  // column was remembered.
  Hover(palette, 29);
  QTest::keyClick(palette, Qt::Key_Down);
  QTest::keyClick(palette, Qt::Key_Up);
  EXPECT_EQ(palette->highlighted(), 29);
  QTest::keyClick(palette, Qt::Key_Escape);
  ExpectUnchanged("after walking");
}

TEST_F(ColourPickerTest, AcceptingRedByMouseAndBlueByKeyboardRebuildsTheCode) {
  ClickEntry(ClickPicker(), kRed);
  EXPECT_EQ(Colour(), 255);
  // The counter runs on through the test: 1 after red, 2 after blue.
  EXPECT_EQ(Counts().regenerate, 1);
  EXPECT_NE(CodeBoxText().find("glow(color=255, strength=1)"), std::string::npos) << CodeBoxText();
  EXPECT_EQ(OpenPalette(), nullptr);

  Picker()->setFocus();
  QTest::keyClick(Picker(), Qt::Key_Space);
  ColourPalette* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->highlighted(), kRed) << "the palette opens on the current colour";
  // Three steps, from 9 to 12.
  for (int cell = kRed; cell < kBlue; ++cell) QTest::keyClick(palette, Qt::Key_Right);
  QTest::keyClick(palette, Qt::Key_Return);
  EXPECT_EQ(Colour(), 16711680);
  EXPECT_EQ(Counts().regenerate, 2);
  EXPECT_NE(CodeBoxText().find("glow(color=16711680, strength=1)"), std::string::npos)
      << CodeBoxText();
  EXPECT_EQ(FocusedControl(), ids::颜色选择器1) << "the focus comes back to the picker";
}

TEST_F(ColourPickerTest, AcceptingTheColourAlreadyShownRebuildsEachTime) {
  for (const Qt::Key accept : {Qt::Key_Return, Qt::Key_Space}) {
    ColourPalette* palette = ClickPicker();
    ASSERT_NE(palette, nullptr);
    // The palette opens on the current colour, so the key takes that same colour; the rebuild must
    // not depend on the value having changed.
    QTest::keyClick(palette, accept);
  }
  EXPECT_EQ(Colour(), 65280);
  EXPECT_EQ(Counts().regenerate, 2);
  EXPECT_NE(CodeBoxText().find("glow(color=65280, strength=1)"), std::string::npos)
      << CodeBoxText();
}

TEST_F(ColourPickerTest, EveryWayOfCancellingKeepsTheValueAndTheWindow) {
  // Esc closes the palette alone, never the window.
  QTest::keyClick(ClickPicker(), Qt::Key_Escape);
  ExpectUnchanged("Esc");
  EXPECT_NE(State().FindLoaded(kMainWindow), nullptr) << "the window must stay open";
  EXPECT_TRUE(Picker()->window()->isVisible());

  // A click outside the palette.
  ColourPalette* palette = ClickPicker();
  ASSERT_NE(palette, nullptr);
  // The point is in the palette's own coordinates, so it lies above and to the left of its corner.
  QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
  ExpectUnchanged("click outside");

  // The button pressed on a cell and released outside the palette.
  palette = ClickPicker();
  ASSERT_NE(palette, nullptr);
  // The press is on red, so a release wrongly taken as a choice would show as 255 instead of
  // 65280.
  QTest::mousePress(palette, Qt::LeftButton, Qt::NoModifier, palette->EntryRect(kRed).center());
  QTest::mouseRelease(palette, Qt::LeftButton, Qt::NoModifier,
                      QPoint(palette->width() + 30, palette->height() + 30));
  ExpectUnchanged("released outside");

  // The application losing activation.
  palette = ClickPicker();
  ASSERT_NE(palette, nullptr);
  QEvent deactivate(QEvent::ApplicationDeactivate);
  QApplication::sendEvent(qApp, &deactivate);
  // Deletions posted with deleteLater are carried out here, since no event loop runs before the
  // check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ExpectUnchanged("application deactivated");
}

TEST_F(ColourPickerTest, OtherColoursAsksTheDialogFromTheCurrentColour) {
  std::optional<QColor> answer = QColor(0x12, 0x34, 0x56);
  QColor asked_with;
  int asked = 0;
  // The chooser captures by reference, so the test can change the answer later and read back what
  // it was asked with.
  platform::SetColourChooserForTesting([&](const QColor& initial, QWidget*) {
    ++asked;
    asked_with = initial;
    return answer;
  });

  ColourPalette* palette = ClickPicker();
  ASSERT_NE(palette, nullptr);
  ClickEntry(palette, ColourPalette::kOtherColours);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(asked_with, QColor(0, 255, 0));
  // 0x123456 turns into 0x563412, which is the 5649426 expected in the markup below.
  EXPECT_EQ(Colour(), 0x563412) << "0x00BBGGRR of the confirmed colour";
  EXPECT_EQ(Counts().regenerate, 1);
  EXPECT_NE(CodeBoxText().find("glow(color=5649426,"), std::string::npos) << CodeBoxText();

  // Cancelling the dialog, reached by keyboard this time, keeps the value.
  answer.reset();
  Picker()->setFocus();
  QTest::keyClick(Picker(), Qt::Key_Space);
  palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->highlighted(), 0) << "a colour outside the grid highlights the first cell";
  // Right from the last cell, 31, leads to the entry for other colours.
  Hover(palette, 31);
  QTest::keyClick(palette, Qt::Key_Right);
  QTest::keyClick(palette, Qt::Key_Return);
  EXPECT_EQ(asked, 2);
  // The second request starts from the colour confirmed in the first, not from the one at start.
  EXPECT_EQ(asked_with, QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(Colour(), 0x563412);
  EXPECT_EQ(Counts().regenerate, 1);
}

TEST_F(ColourPickerTest, CellsNameTheirColourInATooltip) {
  ColourPalette* palette = ClickPicker();
  ASSERT_NE(palette, nullptr);
  struct Named {
    int cell;
    QString name;
  };
  for (const Named& named : {Named{0, QStringLiteral("黑色")}, Named{kRed, QStringLiteral("红色")},
                             Named{15, QStringLiteral("白色")}}) {
    const QPoint at = palette->EntryRect(named.cell).center();
    QHelpEvent help(QEvent::ToolTip, at, palette->mapToGlobal(at));
    QApplication::sendEvent(palette, &help);
    EXPECT_EQ(QToolTip::text(), named.name) << named.cell;
  }
  // Every extra colour is named too, and no two cells share a colour.
  const auto colours = PaletteColours();
  for (std::size_t i = 0; i < colours.size(); ++i) {
    EXPECT_FALSE(colours[i].name.empty()) << i;
    // A clear top byte keeps each value within 0x00BBGGRR, so it stays non-negative as a signed
    // integer.
    EXPECT_EQ(colours[i].value >> 24, 0U) << i;
    // Stopping below i compares each pair once and never a colour with itself.
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(colours[i].value, colours[j].value) << i << " " << j;
  }
  QTest::keyClick(palette, Qt::Key_Escape);
}

TEST_F(ColourPickerTest, ThePaletteStaysOnTheScreenNearItsEdge) {
  QWidget* window = Picker()->window();
  const QRect room = window->screen()->availableGeometry();
  // Half of the window hangs over the right edge, and the picker sits close to the bottom, where
  // its usual place for the palette runs out of room.
  window->move(room.right() - window->width() / 2, room.bottom() - Picker()->y() - 30);
  // The move must have taken effect before the click, as the palette is placed from the picker's
  // position on the screen.
  QCoreApplication::processEvents();
  ColourPalette* palette = ClickPicker();
  ASSERT_NE(palette, nullptr);
  const QPoint picker = Picker()->mapToGlobal(QPoint());
  EXPECT_TRUE(room.contains(palette->geometry()))
      << "palette at " << palette->x() << "," << palette->y() << " size " << palette->width() << "x"
      << palette->height() << "; picker at " << picker.x() << "," << picker.y() << "; screen "
      << room.width() << "x" << room.height();
  QTest::keyClick(palette, Qt::Key_Escape);
}

TEST_F(ColourPickerTest, SettingTheColourThroughThePropertyRaisesNothing) {
  WriteProperty(kMainWindow, ids::颜色选择器1, property::kCurrentColour, property::kWholeProperty,
                std::int32_t{255});
  EXPECT_EQ(Colour(), 255);
  // As a signed integer this is -16777216; it reads back as plain black, 0.
  WriteProperty(kMainWindow, ids::颜色选择器1, property::kCurrentColour, property::kWholeProperty,
                static_cast<std::int32_t>(0xFF000000));
  EXPECT_EQ(Colour(), 0) << "without the transparent entry its value stands for black";
  // Both writes changed the colour, yet only a choice made in the palette or the dialog rebuilds
  // the code.
  EXPECT_EQ(Counts().regenerate, 0);
}

}  // namespace
}  // namespace vorlanta::testing
