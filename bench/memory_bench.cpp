// SPDX-License-Identifier: MIT
// What the program holds after a large text has come and gone: the whole window with its preview,
// a paste of 1 MB and then 16 MB into the input box, each cleared again. Prints the process's
// resident memory at each step, and how long giving the free memory back took; and the memory of
// the whole process tree, the web engine's helpers included, at start and with each text, beside
// that of a bare web view in a process of its own, started in the same run and showing the same
// page: the anonymous memory, which the aims are held to, with RSS and PSS beside it (see
// tree_memory.h). Runs under an X server (make bench starts one) or the offscreen platform.
//
// With "--bare-view PAGE WIDTH HEIGHT" it is that bare view: a web view with the engine's
// defaults and none of the program's code, of that size, showing the page file; it says "ready"
// once the page has loaded, and ends when its standard input does.

#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/vorlanta_parts.h"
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

const char* const kTreeSection =
    "Memory of the process tree (anonymous; RSS and PSS beside it; engine helpers included)";

void TreeRow(const std::string& when, const Memory& memory) {
  PrintTableRow({kTreeSection, when, MemoryFigure(memory), "", "", "", "1"});
}

Memory& TreeAtStart() {
  static Memory memory;
  return memory;
}

// The bare view's process, which this one's tree leaves out.
std::vector<pid_t>& Compared() {
  static std::vector<pid_t> processes;
  return processes;
}

Memory OwnTree() { return TreeMemory(getpid(), Compared()); }

void PrintTree(const char* when, const Memory& memory) {
  std::printf(
      "%s: the process tree's anonymous memory %.0f MB, RSS %.0f MB, PSS %.0f MB\n"
      "  anonymous MB by process: %s\n",
      when, memory.anonymous, memory.rss, memory.pss, TreeBreakdown(getpid(), Compared()).c_str());
}

// Within 10 s of clearing a large text, the tree is back near what it was at start.
void TreeAfterClearing(std::size_t bytes, const Memory& memory) {
  const double aim = 1.5 * TreeAtStart().anonymous;
  PrintTableRow({kTreeSection,
                 "10 s after clearing " + std::to_string(bytes >> 20) + " MB of input",
                 MemoryFigure(memory), "", "≤ " + Figure(aim) + " MB (1.5x start, anonymous)",
                 Verdict(memory.anonymous <= aim), "1"});
}

void Measure(std::size_t bytes) {
  const double before = ResidentMegabytes();
  WriteInputAndSettle(Text(MakeInput(InputKind::CjkProse, bytes)));
  const double with_text = ResidentMegabytes();
  const Memory tree = OwnTree();
  const std::string with = "with " + std::to_string(bytes >> 20) + " MB of input (CJK prose)";
  PrintTree(with.c_str(), tree);
  TreeRow(with, tree);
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
    const Memory tree_after = OwnTree();
    PrintTree("cleared 10 s ago", tree_after);
    TreeAfterClearing(bytes, tree_after);
  }
  std::printf(
      "%5zu MB paste: %6.1f MB before, %6.1f with it, %6.1f just cleared, %6.1f after a "
      "pause (a return took %.1f ms)\n",
      bytes >> 20, before, with_text, cleared, after_pause, took);
}

// The bare view: a process of its own (this program, started again), showing the page that the
// preview shows at start at the preview's size. Its process, once it has loaded the page; 0 when
// it did not.
pid_t StartBareView(QProcess& bare, const Text& page) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "vorlanta-bench-bare-memory.htm";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << page.view();
  const QSize size = View()->view()->size();
  bare.start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--bare-view"), QString::fromStdString(file.string()),
              QString::number(size.width()), QString::number(size.height())});
  QElapsedTimer waited;
  waited.start();
  while (!bare.canReadLine() && bare.state() != QProcess::NotRunning && waited.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  if (!bare.canReadLine()) return 0;
  return static_cast<pid_t>(bare.processId());
}

void EndBareView(QProcess& bare) {
  bare.closeWriteChannel();
  if (!bare.waitForFinished(10000)) bare.kill();
}

int BareView(int argc, char** argv) {
  const ToolkitStart toolkit(argc, argv);
  QWebEngineView view;
  view.resize(std::atoi(argv[3]), std::atoi(argv[4]));
  view.show();
  QObject::connect(view.page(), &QWebEnginePage::loadFinished, [] {
    std::printf("ready\n");
    std::fflush(stdout);
  });
  view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2])));
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&input] {
    char byte = 0;
    if (read(STDIN_FILENO, &byte, 1) <= 0) {
      input.setEnabled(false);
      QCoreApplication::quit();
    }
  });
  return QApplication::exec();
}

}  // namespace
}  // namespace vorlanta::bench

int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == "--bare-view") {
    return vorlanta::bench::BareView(argc, argv);
  }
  using namespace vorlanta::bench;
  const vorlanta::ToolkitStart toolkit(argc, argv);
  if (!LoadWindowForBenchmark()) return 1;
  WriteInputAndSettle(vorlanta::Text("x"));
  QProcess bare;
  const pid_t bare_view = StartBareView(bare, vorlanta::ReadText(vorlanta::ids::编辑框6));
  if (bare_view != 0) Compared().push_back(bare_view);
  Idle(vorlanta::kIdleBeforeMemoryReturnMs + 1000);
  const Memory start = OwnTree();
  TreeAtStart() = start;
  PrintTree("At start, one letter in the input box", start);
  TreeRow("at start (one letter of input)", start);
  if (bare_view != 0) {
    const Memory alone = TreeMemory(bare_view);
    PrintTree("A bare view with the same page, in a process of its own", alone);
    TreeRow("a bare view with the same page (a process of its own, same run)", alone);
    PrintTableRow({kTreeSection, "at start over the bare view (anonymous)",
                   Figure(start.anonymous / alone.anonymous) + "x", "", "", "", "1"});
    EndBareView(bare);
    Compared().clear();
  } else {
    std::printf("The bare view did not start\n");
  }
  std::printf("Resident memory of the program around a large paste:\n");
  Measure(1 << 20);
  Measure(16 << 20);
  vorlanta::DestroyWindow(vorlanta::kMainWindow);
  return 0;
}
