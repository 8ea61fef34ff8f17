// SPDX-License-Identifier: MIT
#include "window_fixture.h"

#include <QKeyEvent>
#include <fstream>
#include <iterator>

#include "app/regenerate_code.h"
#include "app/routine_names.h"
#include "core/run_directory.h"
#include "preview/show_preview.h"

namespace vorlanta::testing {
namespace {

// Wraps five of the program's routines so that a run is counted before the real routine does its
// work, and builds the main window anew for each test on top of those wrappers. SetUp zeroes the
// counters, installs the table from CountingParts, fixes the run directory and only then loads the
// window, so a routine that loading triggers is already counted. The counters are one process-wide
// object that wrappers and tests share. TearDown destroys the window again.
void CountingRegenerate() {
  ++Counts().regenerate;
  RegenerateCode();
}
void CountingRegenerateOnStrength() {
  ++Counts().regenerate;
  RegenerateOnStrengthChanged();
}
void CountingRegenerateOnColour() {
  ++Counts().regenerate;
  RegenerateOnColourChanged();
}
void CountingShowPreview() {
  ++Counts().show_preview;
  ShowPreview();
}
void CountingShowPreviewOnCreated() {
  ++Counts().show_preview;
  ShowPreviewOnCreated();
}

}  // namespace

RoutineCounts& Counts() {
  static RoutineCounts counts;
  return counts;
}

ProgramParts CountingParts() {
  ProgramParts parts = VorlantaParts();
  AddPreviewParts(parts);
  // These entries are written after AddPreviewParts has run, so the wrappers are what the table
  // holds in the end.
  parts.routines[std::string(routine::kRegenerateCode)] = &CountingRegenerate;
  parts.routines[std::string(routine::kRegenerateOnStrength)] = &CountingRegenerateOnStrength;
  parts.routines[std::string(routine::kRegenerateOnColour)] = &CountingRegenerateOnColour;
  parts.routines[std::string(routine::kShowPreview)] = &CountingShowPreview;
  parts.routines[std::string(routine::kShowPreviewOnCreated)] = &CountingShowPreviewOnCreated;
  return parts;
}

QWidget* WidgetOf(ShownControl control) {
  const Control* found = FindControl(kMainWindow, control.id);
  return found == nullptr ? nullptr : found->widget();
}

HtmlViewControl* HtmlView() {
  return FindControlAs<HtmlViewControl>(kMainWindow, ids::超文本浏览框1);
}

ShownControl FocusedControl() {
  const LoadedWindow* window = State().FindLoaded(kMainWindow);
  if (window == nullptr) return 0;
  const Control* control = ControlOf(*window, QApplication::focusWidget());
  return control == nullptr ? 0 : control->record().id;
}

void TypeText(QWidget* widget, const QString& text) {
  // toUcs4 joins surrogate pairs, so "😀a" gives two key presses, not three.
  for (const char32_t code_point : text.toUcs4()) {
    if (code_point == U'\n') {
      QTest::keyClick(widget, Qt::Key_Return);
      continue;
    }
    const QString character = QString::fromUcs4(&code_point, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(widget, &release);
  }
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps CR LF as it is; a file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WindowTest::SetUp() {
  Counts() = {};
  PrepareProgram(CountingParts());
  FixRunDirectory(narrow::FromUtf8((folder_ / "vorlanta").string()));
  // A fatal failure in SetUp keeps the test body from running without a window.
  ASSERT_TRUE(LoadWindow(kMainWindow));
  QWidget* window = WidgetOf(ids::编辑框1)->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

void XServerWindowTest::SetUp() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    GTEST_SKIP() << "needs an X server";
  }
  WindowTest::SetUp();
}

void WindowTest::TearDown() {
  DestroyWindow(kMainWindow);
  // Deferred deletions normally wait for the event loop; flushing them here keeps them from
  // reaching into the next test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace vorlanta::testing
