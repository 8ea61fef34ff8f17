// SPDX-License-Identifier: MIT
// What the program holds after a large text has come and gone: the whole window with its preview,
// a paste of 1 MB and then 16 MB into the input box, each cleared again. Prints the process's
// resident memory at each step, and how long giving the free memory back took; and the PSS of
// the whole process tree, the web engine's helpers included, at start and with each text. Runs
// under an X server (make bench starts one) or the offscreen platform.

#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/standard_parts.h"
#include "app/window_properties.h"
#include "bench_window.h"
#include "core/memory.h"
#include "core/narrow_codec.h"
#include "core/process_files.h"
#include "core/run_directory.h"
#include "forms/memory_return.h"
#include "forms/program.h"
#include "forms/routine_access.h"
#include "forms/window_loader.h"
#include "inputs.h"
#include "preview/html_view.h"
#include "preview/preview_parts.h"
#include "preview/toolkit_start.h"
#include "table_line.h"
#include "tree_memory.h"

namespace vorlanta::bench {
namespace {

double ResidentMegabytes() {
  const long long kb = ReadNamedNumber(ProcessFilePath(getpid(), "status"), "VmRSS").value_or(0);
  return static_cast<double>(kb) / 1024;
}

HtmlViewControl* View() {
  return dynamic_cast<HtmlViewControl*>(FindControl(kMainWindow, ids::超文本浏览框1));
}

// Writes the input box (the rebuild and the preview follow) and waits for the page to load.
void WriteInputAndSettle(const Text& text) {
  QSignalSpy finished(View(), &HtmlViewControl::shown);
  WriteText(ids::编辑框1, text);
  finished.wait(600000);
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Lets the event loop run, the program's own return of free memory included.
void Idle(int milliseconds) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

const char* const kTreeSection = "Memory of the process tree (PSS, engine helpers included)";

void TreeRow(const std::string& when, double megabytes) {
  PrintTableRow({kTreeSection, when, Figure(megabytes) + " MB", "", "", "", "1"});
}

double& TreeAtStart() {
  static double megabytes = 0;
  return megabytes;
}

// Within 10 s of clearing a large text, the tree is back near what it was at start.
void TreeAfterClearing(std::size_t bytes, double megabytes) {
  const double aim = 1.5 * TreeAtStart();
  PrintTableRow({kTreeSection,
                 "10 s after clearing " + std::to_string(bytes >> 20) + " MB of input",
                 Figure(megabytes) + " MB", "", "≤ " + Figure(aim) + " MB (1.5x start)",
                 Verdict(megabytes <= aim), "1"});
}

void Measure(std::size_t bytes) {
  const double before = ResidentMegabytes();
  WriteInputAndSettle(Text(MakeInput(InputKind::CjkProse, bytes)));
  const double with_text = ResidentMegabytes();
  const double tree = TreeMemoryMb();
  std::printf("%5zu MB in the input box: the process tree's PSS %.0f MB\n", bytes >> 20, tree);
  TreeRow("with " + std::to_string(bytes >> 20) + " MB of input (CJK prose)", tree);
  // What one return costs while the text is there, as after every pause in typing.
  QElapsedTimer timer;
  timer.start();
  ReturnFreeMemory();
  const double took = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  WriteInputAndSettle(Text());
  QElapsedTimer since_cleared;
  since_cleared.start();
  const double cleared = ResidentMegabytes();
  Idle(kIdleBeforeMemoryReturnMs + 1000);  // the memory gone back
  const double after_pause = ResidentMegabytes();
  if (bytes >= (16 << 20)) {
    Idle(static_cast<int>(std::max<qint64>(0, 10000 - since_cleared.elapsed())));
    const double tree_after = TreeMemoryMb();
    std::printf("%5zu MB cleared 10 s ago: the process tree's PSS %.0f MB\n", bytes >> 20,
                tree_after);
    TreeAfterClearing(bytes, tree_after);
  }
  std::printf(
      "%5zu MB paste: %6.1f MB before, %6.1f with it, %6.1f just cleared, %6.1f after a "
      "pause (a return took %.1f ms)\n",
      bytes >> 20, before, with_text, cleared, after_pause, took);
}

}  // namespace
}  // namespace vorlanta::bench

int main(int argc, char** argv) {
  const vorlanta::ToolkitStart toolkit(argc, argv);
  if (!vorlanta::bench::LoadWindowForBenchmark()) return 1;
  vorlanta::bench::WriteInputAndSettle(vorlanta::Text("x"));
  vorlanta::bench::Idle(vorlanta::kIdleBeforeMemoryReturnMs + 1000);
  const double start = vorlanta::bench::TreeMemoryMb();
  vorlanta::bench::TreeAtStart() = start;
  std::printf("At start, one letter in the input box: the process tree's PSS %.0f MB\n", start);
  vorlanta::bench::TreeRow("at start (one letter of input)", start);
  std::printf("Resident memory of the program around a large paste:\n");
  vorlanta::bench::Measure(1 << 20);
  vorlanta::bench::Measure(16 << 20);
  vorlanta::DestroyWindow(vorlanta::kMainWindow);
  return 0;
}
