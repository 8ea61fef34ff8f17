// SPDX-License-Identifier: MIT
#pragma once
// A loaded main window for each test, with counters on the routines the tests watch.

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include <filesystem>
#include <string>

#include "app/vorlanta_parts.h"
#include "app/window_ids.h"
#include "app/window_properties.h"
#include "core/narrow_codec.h"
#include "forms/ids.h"
#include "forms/keyboard.h"
#include "forms/program.h"
#include "forms/program_state.h"
#include "forms/routine_access.h"
#include "forms/window_loader.h"
#include "preview/html_view.h"
#include "preview/preview_parts.h"
#include "tests/temp_folder.h"

namespace vorlanta::testing {

struct RoutineCounts {
  int regenerate = 0;
  int show_preview = 0;
};
RoutineCounts& Counts();

// The program's own parts with counting wrappers around the routines.
ProgramParts CountingParts();

// A text given in UTF-8, in the program's narrow code page.
inline Text Narrow(const std::string& utf8) { return Text(narrow::FromUtf8(utf8)); }
inline std::string Bytes(const Text& text) { return std::string(text.view()); }
// The code box's text as the program holds it: narrow bytes with CR LF line breaks.
inline std::string CodeBoxText() { return Bytes(ReadText(ids::编辑框6)); }

// A control as a failing test shows it: by its name and role, not its number.
struct ShownControl {
  ControlId id = 0;
  ShownControl() = default;
  ShownControl(ControlId plain) : id(plain) {}  // NOLINT: meant to be implicit
  template <ControlKind Kind>
  ShownControl(ControlIdOf<Kind> control) : id(control.id) {}  // NOLINT: meant to be implicit
  friend bool operator==(ShownControl, ShownControl) = default;
  friend std::ostream& operator<<(std::ostream& out, ShownControl control) {
    return out << (control.id == 0 ? std::string("no control") : ControlName(control.id));
  }
};

QWidget* WidgetOf(ShownControl control);
HtmlViewControl* HtmlView();
// The control that holds the keyboard focus now; 0 when none of ours does.
ShownControl FocusedControl();

// Types a text as the user does: each character (a whole code point, also one beyond the first
// plane) as a key press carrying its text, as an input method sends it, and Enter at each line
// break.
void TypeText(QWidget* widget, const QString& text);

std::string ReadFile(const std::filesystem::path& path);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The run directory is a fresh folder, so the page file lands there; it goes after the window.
  [[nodiscard]] std::filesystem::path PagePath() const { return folder_ / "演示.htm"; }
  TempFolder run_folder_{"run"};
  const std::filesystem::path folder_ = run_folder_.path();
};

// The same, for what only a real X server shows (pixels, the server's own geometry); skipped on
// any other platform.
class XServerWindowTest : public WindowTest {
 protected:
  void SetUp() override;
};

}  // namespace vorlanta::testing
