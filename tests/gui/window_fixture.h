#pragma once
// A loaded main window for each test, with counters on the routines the tests watch.

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include <filesystem>
#include <string>

#include "app/ids.h"
#include "app/keyboard.h"
#include "app/program.h"
#include "app/program_state.h"
#include "app/property_access.h"
#include "app/standard_parts.h"
#include "app/window_loader.h"
#include "platform/narrow_codec.h"
#include "preview/html_view.h"
#include "preview/preview_parts.h"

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

QWidget* WidgetOf(ControlId id);
HtmlViewControl* HtmlView();
// The control that holds the keyboard focus now; 0 when none of ours does.
ControlId FocusedControl();

// Types each character as a key press carrying its text, as an input method would.
void TypeText(QWidget* widget, const QString& text);

std::string ReadFile(const std::filesystem::path& path);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The run directory is a fresh folder, so the page file lands there.
  [[nodiscard]] std::filesystem::path PagePath() const { return folder_ / "演示.htm"; }
  std::filesystem::path folder_;
};

}  // namespace vorlanta::testing
