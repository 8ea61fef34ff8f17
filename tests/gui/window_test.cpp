// SPDX-License-Identifier: MIT
// The main window as the user meets it: its initial state, its keys, and event delivery.
#include <unistd.h>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>

#include "forms/event_delivery.h"
#include "forms/top_level_window.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

// Drives the loaded main window with simulated keys, clicks, pastes and program writes, and
// compares what the controls then hold with fixed expectations. Tests built on WindowTest begin
// after loading, with no regenerate and one show_preview counted; the counters tell whether a
// routine ran, while ReadText and ReadInteger tell what the controls hold. The tests at the end
// use no fixture: they run the whole program in a child process, act on its window from a timer
// and judge the exit status.
const std::string kBlurbUtf8 =
    "\r\n Vorlanta是一款新手站长必备的实用的工具\r\n "
    "它可以使你避免为了要找某种文字颜色代码而无从下手。\r\n\r\n";

// Goes by way of the input box, so it needs a loaded window: WidgetOf gives null without one, and
// that null would be dereferenced here.
TopLevelWindow* Window() { return qobject_cast<TopLevelWindow*>(WidgetOf(ids::编辑框1)->window()); }

using WindowStartTest = WindowTest;

TEST_F(WindowStartTest, ControlsHoldTheirInitialState) {
  EXPECT_EQ(Bytes(ReadText(ids::编辑框1)), "");
  EXPECT_EQ(Bytes(ReadText(ids::编辑框5)), "1");
  EXPECT_EQ(ReadInteger(ids::颜色选择器1, property::kCurrentColour), 65280);
  EXPECT_EQ(ReadInteger(ids::选择框1, property::kTicked), 1);
  EXPECT_EQ(CodeBoxText(), Bytes(Narrow(kBlurbUtf8)));
  // The three template boxes hold the fixed parts of the markup: the colour follows the head, and
  // the input text goes between the middle, which ends in ">", and the tail, which begins with
  // "<TBODY>".
  EXPECT_EQ(Bytes(ReadText(ids::编辑框2)), "<TABLE style=\"FILTER: glow(color=");
  EXPECT_EQ(Bytes(ReadText(ids::编辑框3)), ", strength=1)\" width=287>");
  EXPECT_EQ(Bytes(ReadText(ids::编辑框4)), "<TBODY></TBODY></TABLE>");
  EXPECT_EQ(FocusedControl(), ids::超文本浏览框1);
  EXPECT_EQ(Counts().regenerate, 0) << "the initial texts must reach no routine";
  EXPECT_EQ(Counts().show_preview, 1) << "Created shows the preview once";
}

TEST_F(WindowStartTest, CaptionsAndTitleAreTheDefinitions) {
  EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Vorlanta v1.01"));
  const std::pair<ShownControl, QString> captions[] = {{ids::按钮1, QStringLiteral("预览效果")},
                                                       {ids::按钮2, QStringLiteral("清空内容")},
                                                       {ids::按钮3, QStringLiteral("复制代码")},
                                                       {ids::按钮4, QStringLiteral("Quenmoor")}};
  for (const auto& [id, caption] : captions) {
    EXPECT_EQ(qobject_cast<QPushButton*>(WidgetOf(id))->text(), caption);
    // QPushButton answers Enter with a click when autoDefault is set, so this has to be off for
    // Enter on a focused button to do nothing.
    EXPECT_FALSE(qobject_cast<QPushButton*>(WidgetOf(id))->autoDefault());
  }
  EXPECT_EQ(qobject_cast<QCheckBox*>(WidgetOf(ids::选择框1))->text(), QStringLiteral("自动预览"));
  EXPECT_EQ(qobject_cast<QLabel*>(WidgetOf(ids::标签1))->text(), QStringLiteral("阴影大小:"));
  EXPECT_TRUE(qobject_cast<QGroupBox*>(WidgetOf(ids::分组框1))->title().isEmpty());
  const QFont strength_font = WidgetOf(ids::编辑框5)->font();
  EXPECT_EQ(strength_font.families().front(), QStringLiteral("宋体"));
  // pixelSize gives -1 for a font set in points, so this also proves that the size was set in
  // pixels.
  EXPECT_EQ(strength_font.pixelSize(), 14);
  EXPECT_EQ(strength_font.weight(), QFont::Bold);
  EXPECT_EQ(qobject_cast<QLineEdit*>(WidgetOf(ids::编辑框5))->alignment(), Qt::AlignCenter);
}

TEST_F(WindowStartTest, WindowIsCentredWithItsOuterSizeAndFixedFrame) {
  TopLevelWindow* window = Window();
  const QRect frame = window->frameGeometry();
  EXPECT_EQ(frame.size(), QSize(364, 476));
  // The full screen geometry counts here, without subtracting panels. On a screen of 1280 by 1024
  // the frame would start at (1280 - 364) / 2 = 458 and (1024 - 476) / 2 = 274.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(frame.left(), (screen.width() - 364) / 2);
  EXPECT_EQ(frame.top(), (screen.height() - 476) / 2);
  EXPECT_EQ(window->minimumSize(), window->size()) << "it cannot be made smaller";
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  for (const int size : {16, 24, 32, 48}) {
    EXPECT_FALSE(window->windowIcon().pixmap(size, size).isNull()) << size;
  }
  // pixmap() may return a smaller image than the one asked for, so the loop above only shows that
  // there is one; this line shows that a real 48 by 48 image is present.
  EXPECT_TRUE(window->windowIcon().availableSizes().contains(QSize(48, 48)));
}

// A kind's own property pairs only with a control of that kind: the content and the current
// colour share the number 8, yet asking one of the other's control does not compile.
template <typename Control, typename Property>
concept ReadableAsInteger = requires(Control control, Property number) {
  // Only the call's validity is tested, nothing is run. ReadInteger has to refuse a wrong pair in
  // its declaration, because an error inside its body would not make the concept false.
  ReadInteger(control, number);
};
// The two pairs that must compile show that the concept can be met at all; without them the
// negated checks below would also pass if ReadInteger accepted nothing.
static_assert(ReadableAsInteger<decltype(ids::选择框1), decltype(property::kTicked)>);
static_assert(ReadableAsInteger<decltype(ids::颜色选择器1), decltype(property::kCurrentColour)>);
static_assert(!ReadableAsInteger<decltype(ids::编辑框1), decltype(property::kCurrentColour)>);
static_assert(!ReadableAsInteger<decltype(ids::颜色选择器1), decltype(property::kContent)>);
static_assert(!ReadableAsInteger<decltype(ids::编辑框6), decltype(property::kTicked)>);

TEST_F(WindowStartTest, EveryWidgetCanBeFoundByItsRole) {
  const std::pair<const char*, ShownControl> roles[] = {
      {"input-box", ids::编辑框1},         {"strength-box", ids::编辑框5},
      {"code-box", ids::编辑框6},          {"head-template", ids::编辑框2},
      {"middle-template", ids::编辑框3},   {"tail-template", ids::编辑框4},
      {"colour-picker", ids::颜色选择器1}, {"preview", ids::超文本浏览框1},
      {"auto-preview", ids::选择框1},      {"preview-button", ids::按钮1},
      {"clear-button", ids::按钮2},        {"copy-button", ids::按钮3},
      {"home-page-button", ids::按钮4},    {"strength-label", ids::标签1},
      {"group-frame", ids::分组框1}};
  for (const auto& [role, id] : roles) {
    // The role is the widget's Qt object name, which findChild searches for; comparing pointers
    // ties each role to the one control with that id.
    EXPECT_EQ(Window()->findChild<QWidget*>(QString::fromLatin1(role)), WidgetOf(id)) << role;
  }
  EXPECT_EQ(ControlName(ids::编辑框1), "编辑框1 (input-box)");
  // An id without a name falls back to its hexadecimal number.
  EXPECT_EQ(ControlName(0x12345678), "0x12345678");
}

TEST_F(WindowStartTest, AResizeInTheNormalStateIsUndone) {
  TopLevelWindow* window = Window();
  const QSize size = window->size();
  window->resize(size + QSize(120, 80));  // as a drag of the border would
  // The undoing may come only with a later event, so the size is polled rather than compared once.
  QTRY_COMPARE(window->size(), size);
  EXPECT_EQ(window->frameGeometry().size(), QSize(364, 476));
}

TEST_F(WindowStartTest, ControlsLieWhereTheDefinitionPutsThem) {
  const std::pair<ShownControl, QRect> places[] = {
      {ids::按钮4, {218, 415, 88, 25}},   {ids::编辑框6, {16, 313, 328, 88}},
      {ids::编辑框1, {16, 184, 328, 96}}, {ids::超文本浏览框1, {16, 16, 328, 160}},
      {ids::分组框1, {8, 3, 344, 406}},   {ids::颜色选择器1, {272, 285, 72, 24}},
      {ids::编辑框2, {8, 464, 312, 40}}};
  for (const auto& [id, place] : places) EXPECT_EQ(WidgetOf(id)->geometry(), place) << id;
  // The group box lies beneath everything; the first record lies on top.
  const QObjectList& children = Window()->children();
  // Qt keeps child widgets in stacking order, from the bottom to the top, so a higher index means
  // nearer to the user.
  const auto stack_index = [&](ControlId id) { return children.indexOf(WidgetOf(id)); };
  EXPECT_LT(stack_index(ids::分组框1), stack_index(ids::超文本浏览框1));
  EXPECT_GT(stack_index(ids::按钮4), stack_index(ids::按钮3));
}

TEST_F(WindowStartTest, TemplateBoxesStayHiddenEvenMaximisedYetReadable) {
  // The normal window is 476 high with its frame, while 编辑框2 starts at 464 and is 40 tall,
  // reaching 504. Only a larger window has room for it, so the hidden state is worth checking when
  // maximised.
  TopLevelWindow* window = Window();
  window->showMaximized();
  // The platform gives the maximised window the whole screen in an event of its own.
  const auto fills_the_screen = [window] {
    return window->frameGeometry() == window->screen()->availableGeometry();
  };
  // Fatal on failure, because the visibility checks below would prove little in a window that had
  // not grown.
  ASSERT_TRUE(QTest::qWaitFor(fills_the_screen)) << "maximised, the window fills the screen";
  for (const auto id : {ids::编辑框2, ids::编辑框3, ids::编辑框4}) {
    EXPECT_FALSE(WidgetOf(id)->isVisible()) << id;
    EXPECT_FALSE(ReadText(id).empty()) << id;
  }
  // Growing the window neither moves nor stretches the controls.
  EXPECT_EQ(WidgetOf(ids::编辑框1)->geometry(), QRect(16, 184, 328, 96));
  window->showNormal();
}

using EventDeliveryTest = WindowTest;

TEST_F(EventDeliveryTest, EachWriteRaisesTextChangedExactlyOnceAndNests) {
  WriteText(ids::编辑框1, Text("x"));
  EXPECT_EQ(Counts().regenerate, 1);
  // The routine has run to its end before the write returned.
  EXPECT_NE(CodeBoxText().find(">x<TBODY>"), std::string::npos);
  WriteText(ids::编辑框1, Text("x"));  // the same text again
  // A write raises the event even when the text does not differ from what the box holds.
  EXPECT_EQ(Counts().regenerate, 2);
  WriteText(ids::编辑框6, Text("by hand"));  // no routine is bound to the code box
  EXPECT_EQ(Counts().regenerate, 2);
  EXPECT_EQ(CodeBoxText(), "by hand");
  WriteText(ids::编辑框5, Text("3"));
  // The strength box has a routine of its own behind it, but the three regenerate wrappers share
  // one counter, so the count goes on from 2 to 3.
  EXPECT_EQ(Counts().regenerate, 3);
}

TEST_F(EventDeliveryTest, EventsRaisedWhileSuspendedAreDropped) {
  SuspendEvents();
  WriteText(ids::编辑框1, Text("dropped"));
  EXPECT_FALSE(RaiseEvent(kMainWindow, ids::编辑框1, event::kTextChanged));
  ResumeEvents();
  // Checked after ResumeEvents, so it also shows that the dropped events were not queued and
  // delivered late.
  EXPECT_EQ(Counts().regenerate, 0);
  // RaiseEvent reports whether a routine was reached: true here, but false while events are
  // suspended and false for a control with nothing bound to the event.
  EXPECT_TRUE(RaiseEvent(kMainWindow, ids::编辑框1, event::kTextChanged));
  EXPECT_EQ(Counts().regenerate, 1);
  EXPECT_FALSE(RaiseEvent(kMainWindow, ids::编辑框6, event::kTextChanged)) << "unbound";
}

TEST_F(EventDeliveryTest, TypingRaisesOneEventPerChange) {
  QWidget* input = WidgetOf(ids::编辑框1);
  input->setFocus();
  QTest::keyClicks(input, QStringLiteral("ab"));
  EXPECT_EQ(Counts().regenerate, 2);
  QTest::keyClick(input, Qt::Key_Backspace);
  EXPECT_EQ(Counts().regenerate, 3);
  EXPECT_EQ(Bytes(ReadText(ids::编辑框1)), "a");
}

using KeyboardTest = WindowTest;

// In Tab order, beginning with the control that has the focus after loading. The test steps by
// index from there, so moving the first entry breaks its starting point.
const ShownControl kCycle[] = {ids::超文本浏览框1, ids::编辑框1, ids::颜色选择器1, ids::按钮1,
                               ids::编辑框5,       ids::编辑框6, ids::选择框1,     ids::按钮2,
                               ids::按钮3,         ids::按钮4};

TEST_F(KeyboardTest, TabAndShiftTabFollowTheCycleBothWays) {
  ASSERT_EQ(FocusedControl(), ids::超文本浏览框1);
  // Runs one full round of ten steps: step 9 reaches 按钮4, and step 10 gives index 10 % 10 = 0,
  // which proves that the cycle closes.
  for (std::size_t step = 1; step <= std::size(kCycle); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(), kCycle[step % std::size(kCycle)]) << "Tab step " << step;
  }
  for (std::size_t step = 1; step <= std::size(kCycle); ++step) {
    // Qt reports Shift+Tab as a key of its own, Key_Backtab. Step 1 expects index (10 - 1) % 10 =
    // 9, the last control, and step 10 is back at index 0.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedControl(), kCycle[(std::size(kCycle) - step) % std::size(kCycle)])
        << "Shift+Tab step " << step;
  }
  EXPECT_EQ(Bytes(ReadText(ids::编辑框1)), "") << "Tab is never typed into a box";
  EXPECT_EQ(Counts().regenerate, 0);
}

TEST_F(KeyboardTest, ATabHeldWithCtrlOrAltIsNeverTyped) {
  for (const auto id : {ids::编辑框1, ids::编辑框6}) {
    QWidget* box = WidgetOf(id);
    box->setFocus();
    for (const Qt::KeyboardModifiers held :
         {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier)}) {
      QTest::keyClick(box, Qt::Key_Tab, held);
      EXPECT_EQ(FocusedControl(), id) << "it moves nothing either";
    }
    // Searches for the tab character instead of comparing whole texts, since the code box starts
    // with the blurb while the input box starts empty.
    EXPECT_EQ(Bytes(ReadText(id)).find('\t'), std::string::npos) << id;
  }
  EXPECT_EQ(Counts().regenerate, 0);
}

TEST_F(KeyboardTest, EnterStartsALineOnlyInTheMultiLineBoxes) {
  QWidget* input = WidgetOf(ids::编辑框1);
  input->setFocus();
  QTest::keyClicks(input, QStringLiteral("a"));
  QTest::keyClick(input, Qt::Key_Return);
  QTest::keyClicks(input, QStringLiteral("b"));
  // The control stores a line break as CR LF, although a single key press made it.
  EXPECT_EQ(Bytes(ReadText(ids::编辑框1)), "a\r\nb");

  // Taken as a baseline, so that previews shown by the typing above do not matter to the check
  // below.
  const int previews = Counts().show_preview;
  WidgetOf(ids::按钮1)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // The keypad's Enter is a different key code from Return, so both are tried.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(Counts().show_preview, previews) << "no button is a default button";

  QWidget* strength = WidgetOf(ids::编辑框5);
  strength->setFocus();
  QTest::keyClick(strength, Qt::Key_Return);
  EXPECT_EQ(Bytes(ReadText(ids::编辑框5)), "1");
  EXPECT_EQ(FocusedControl(), ids::编辑框5) << "Enter does not move the focus";
}

TEST_F(KeyboardTest, StrengthBoxTakesAtMostTwoNarrowBytesFromTheUser) {
  auto* strength = qobject_cast<QLineEdit*>(WidgetOf(ids::编辑框5));
  strength->setFocus();
  // With the initial "1" selected, the first typed digit replaces it. "1" and "2" then fill the
  // two bytes and "3" is refused.
  strength->selectAll();
  QTest::keyClicks(strength, QStringLiteral("123"));
  EXPECT_EQ(Bytes(ReadText(ids::编辑框5)), "12");
  strength->clear();
  EXPECT_EQ(Bytes(ReadText(ids::编辑框5)), "");
  // 是 takes two bytes in the narrow code page, which fills the box, so the "a" after it is
  // refused. The limit counts bytes, not characters.
  TypeText(strength, QStringLiteral("是a"));
  EXPECT_EQ(Bytes(ReadText(ids::编辑框5)), Bytes(Narrow("是")));
  strength->clear();
  QTest::keyClicks(strength, QStringLiteral("ab"));
  EXPECT_EQ(Bytes(ReadText(ids::编辑框5)), "ab");
  const int before = Counts().regenerate;
  QTest::keyClicks(strength, QStringLiteral("c"));
  // The refused "c" must not even raise the text-changed event, or the code would be regenerated
  // for an unchanged text.
  EXPECT_EQ(Counts().regenerate, before) << "a refused keystroke changes nothing";
  WriteText(ids::编辑框5, Text("12345"));  // the limit binds only the user
  EXPECT_EQ(Bytes(ReadText(ids::编辑框5)), "12345");
}

// A paste that is longer than the box holds puts in its first characters that fit, where the
// caret stands, as a box limited in length does; what the box held stays.
TEST_F(KeyboardTest, APasteIntoTheStrengthBoxTakesWhatFitsFromItsStart) {
  auto* strength = qobject_cast<QLineEdit*>(WidgetOf(ids::编辑框5));
  struct Case {
    const char* name;
    const char* before;  // UTF-8; the caret at its end
    const char* pasted;
    const char* after;
  };
  // The room left is two bytes minus what the box holds, and the paste is cut between characters,
  // never inside one. 是的 is four bytes, so only 是 goes in; after "1" a single byte is left, too
  // little for 是. Taking stops at the first character that does not fit: in "😀a" the four-byte
  // character ends it, and the "a" is not tried although it would fit alone.
  const Case cases[] = {
      {"into an empty box", "", "123", "12"},
      {"after one digit", "1", "234", "12"},
      {"a full box takes nothing", "12", "3", "12"},
      {"Chinese takes its two bytes", "", "是的", "是"},
      {"Chinese after a digit does not fit", "1", "是", "1"},
      {"a character outside GBK takes four", "", "😀a", ""},
      {"Latin after Chinese does not fit", "是", "ab", "是"},
  };
  for (const Case& c : cases) {
    WriteText(ids::编辑框5, Narrow(c.before));
    strength->setFocus();
    // Sets the caret at the end without selecting; a selection would be replaced by the paste and
    // free the room it took.
    strength->end(false);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    QTest::keyClick(strength, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Bytes(ReadText(ids::编辑框5)), Bytes(Narrow(c.after))) << c.name;
  }
  WriteText(ids::编辑框5, Text("9"));
  strength->setFocus();
  strength->home(false);
  QGuiApplication::clipboard()->setText(QStringLiteral("345"));
  QTest::keyClick(strength, Qt::Key_V, Qt::ControlModifier);
  // One byte is free, so only "3" is taken from "345" and put before the "9". Cutting the joined
  // text "3459" to two bytes would give "34" and lose the old digit.
  EXPECT_EQ(Bytes(ReadText(ids::编辑框5)), "39") << "before the digit that was there";
  // The paste runs the strength box's routine like typing does, so the markup already carries the
  // new value.
  EXPECT_NE(CodeBoxText().find("strength=39)"), std::string::npos);
  WriteText(ids::编辑框5, Text("5"));
  strength->setFocus();
  strength->home(false);
  QGuiApplication::clipboard()->setText(QStringLiteral("56"));
  QTest::keyClick(strength, Qt::Key_V, Qt::ControlModifier);
  // Equal digits tell the two ways of cutting apart: "565" cut to two bytes would be "56", while
  // cutting the paste to "5" keeps the old digit and gives "55".
  EXPECT_EQ(Bytes(ReadText(ids::编辑框5)), "55") << "the paste's first digit, then the old one";
}

TEST_F(KeyboardTest, CheckBoxTogglesByItselfAndRunsNothing) {
  QWidget* box = WidgetOf(ids::选择框1);
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(ReadInteger(ids::选择框1, property::kTicked), 0);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(ReadInteger(ids::选择框1, property::kTicked), 1);
  EXPECT_EQ(Counts().regenerate, 0);
  // Still the one preview from loading: ticking the box again does not show a preview by itself.
  EXPECT_EQ(Counts().show_preview, 1);
}

// Ending the event loop ends the web engine for the rest of the process, so each of these runs
// the whole program in a child process, the way main() does, and looks at its exit status.
// Runs `step` once the event loop runs and the main window is shown and active, looking again
// every 50 ms: on a loaded machine the start takes a while, and a timer can fire while the window
// is still being loaded. After some 30 seconds the step runs whatever the state.
void WhenTheWindowIsActive(void (*step)(), int attempts_left = 600) {
  const LoadedWindow* window = State().FindLoaded(kMainWindow);
  // The order of the tests matters: the window pointer and then its widget are checked before
  // isActiveWindow is called on the widget.
  const bool ready = State().LoopStarted() && window != nullptr && window->widget &&
                     window->widget->isActiveWindow();
  if (ready || attempts_left == 0) {
    step();
    return;
  }
  // Queues one later look instead of waiting here, so the event loop stays free to finish loading
  // and activating the window. The step is a plain function pointer, copied into the timer's
  // lambda.
  QTimer::singleShot(50, [step, attempts_left] { WhenTheWindowIsActive(step, attempts_left - 1); });
}

void RunProgramAndExit(void (*close_the_window)()) {
  // Scheduled before StartProgram is called, so that the first look is already waiting when the
  // program's event loop begins. EXPECT_EXIT needs the process to end; it fails if this function
  // returns.
  QTimer::singleShot(0, [close_the_window] { WhenTheWindowIsActive(close_the_window); });
  EndProgram(StartProgram(CountingParts()));
}

// A plain TEST, so no fixture loads a window in the parent process. GoogleTest runs suites whose
// names end in DeathTest ahead of the others.
TEST(ProgramEndDeathTest, EscInTheInputBoxClosesTheWindowAndEndsWithZero) {
  EXPECT_EXIT(RunProgramAndExit([] {
                QWidget* input = WidgetOf(ids::编辑框1);
                input->setFocus();
                QTest::keyClick(input, Qt::Key_Escape, Qt::ShiftModifier);  // not with modifiers
                QTest::keyClick(input, Qt::Key_Escape, Qt::ControlModifier);
                // Reached after Esc with Shift and with Ctrl. If either had closed the window, the
                // child would leave at once with status 3 and fail the check for 0, so a wrong
                // close cannot pass for the right one.
                if (State().FindLoaded(kMainWindow) == nullptr) _exit(3);
                QTest::keyClick(input, Qt::Key_Escape);
              }),
              ::testing::ExitedWithCode(0), "");
}

TEST(ProgramEndDeathTest, EscFromThePreviewAreaCloses) {
  EXPECT_EXIT(RunProgramAndExit([] {
                WidgetOf(ids::超文本浏览框1)->setFocus();
                // Sent to whatever widget holds the focus after setFocus, as a real key press
                // would be, not to the preview's own widget by name.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
              }),
              ::testing::ExitedWithCode(0), "");
}

TEST(ProgramEndDeathTest, TheCloseBoxEndsWithZero) {
  // close() sends the window a close event, as the title bar's button does.
  EXPECT_EXIT(RunProgramAndExit([] { Window()->close(); }), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vorlanta::testing
