// From a keystroke in the input box to the preview painted with the new text: the rebuild, the
// page file, the navigation, the load and the page's next frame. Prints the median and
// the spread for each size of input. Runs under an X server (make bench starts one).
#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/program_state.h"
#include "app/property_access.h"
#include "app/standard_parts.h"
#include "app/window_loader.h"
#include "codegen/run_directory.h"
#include "inputs.h"
#include "platform/narrow_codec.h"
#include "preview/html_view.h"
#include "preview/preview_parts.h"

namespace vorlanta::bench {
namespace {

QWebEnginePage* Page() {
  return dynamic_cast<HtmlViewControl*>(FindControl(kMainWindow, ids::超文本浏览框1))
      ->view()
      ->page();
}

// Waits for the load the keystroke started, then for the page's next frame: a task queued from
// the frame callback runs once that frame has been painted.
bool WaitUntilPainted(QSignalSpy& finished) {
  if (!finished.wait(60000)) return false;
  bool painted = false;
  Page()->runJavaScript(
      QStringLiteral(
          "new Promise(done => requestAnimationFrame(() => setTimeout(() => done(true))))"),
      QWebEngineScript::ApplicationWorld, [&](const QVariant&) { painted = true; });
  QElapsedTimer waited;
  waited.start();
  while (!painted && waited.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return painted;
}

void Measure(std::size_t bytes, int repetitions) {
  WriteText(ids::编辑框1, Text(MakeInput(InputKind::AsciiProse, bytes)));
  QSignalSpy settle(Page(), &QWebEnginePage::loadFinished);
  WaitUntilPainted(settle);

  QWidget* input = FindControl(kMainWindow, ids::编辑框1)->widget();
  input->setFocus();
  std::vector<double> times;
  std::vector<double> handled;  // until the keystroke's routines have returned
  for (int i = 0; i < repetitions; ++i) {
    QSignalSpy finished(Page(), &QWebEnginePage::loadFinished);
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(input, Qt::Key_X);
    handled.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    if (!WaitUntilPainted(finished)) {
      std::printf("%8zu bytes: the preview did not finish\n", bytes);
      return;
    }
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  std::sort(handled.begin(), handled.end());
  const auto at = [&](double fraction) {
    return times[static_cast<std::size_t>(fraction * static_cast<double>(times.size() - 1))];
  };
  std::printf(
      "%8zu bytes: median %8.1f ms   min %8.1f   p90 %8.1f   max %8.1f   (%d runs; "
      "rebuild and page file %.1f ms of it)\n",
      bytes, at(0.5), times.front(), at(0.9), times.back(), repetitions,
      handled[handled.size() / 2]);
}

// The proportional share of memory (PSS) of this process and of every process below it (the web
// engine's), in MB.
double TreeMemoryMb() {
  std::map<int, std::vector<int>> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    int parent = 0;
    rest >> state >> parent;
    children[parent].push_back(std::stoi(name));
  }
  double kb = 0;
  std::vector<int> pending{getpid()};
  while (!pending.empty()) {
    const int pid = pending.back();
    pending.pop_back();
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
      if (line.rfind("Pss:", 0) == 0) kb += std::stod(line.substr(4));
    }
    for (const int child : children[pid]) pending.push_back(child);
  }
  return kb / 1024;
}

// Runs the event loop until a zero timer, posted now, fires: until the window answers again.
double UntilAnswering(const QElapsedTimer& since) {
  bool answered = false;
  QTimer::singleShot(0, [&] { answered = true; });
  while (!answered) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return static_cast<double>(since.nsecsElapsed()) / 1e6;
}

// Pastes `text` into the emptied input box with Ctrl+V, then types one letter at its end: for
// each, the time until the page file has been written (the routines have returned) and until the
// window answers again; then the time until the preview is painted, and the memory.
void MeasurePaste(const char* name, const std::string& text) {
  WriteText(ids::编辑框1, Text());
  {
    QSignalSpy settle(Page(), &QWebEnginePage::loadFinished);
    WaitUntilPainted(settle);
  }
  QWidget* input = FindControl(kMainWindow, ids::编辑框1)->widget();
  input->setFocus();
  QGuiApplication::clipboard()->setText(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  QCoreApplication::processEvents();
  for (const bool paste : {true, false}) {
    QSignalSpy finished(Page(), &QWebEnginePage::loadFinished);
    QElapsedTimer timer;
    timer.start();
    if (paste) {
      QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClick(input, Qt::Key_X);
    }
    const double written = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const double answering = UntilAnswering(timer);
    const bool painted = WaitUntilPainted(finished);
    const double shown = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("%-26s %-9s page written %8.1f ms   window answers %8.1f ms   preview painted ",
                name, paste ? "paste" : "keystroke", written, answering);
    if (painted) {
      std::printf("%8.1f ms", shown);
    } else {
      std::printf("   never");
    }
    std::printf("   memory %6.0f MB\n", TreeMemoryMb());
  }
}

// One line of letters with no space and no other break opportunity.
std::string Letters(std::size_t bytes) {
  std::string text(bytes, 'a');
  for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

// Prose in one paragraph: its line breaks made spaces.
std::string OneParagraph(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace
}  // namespace vorlanta::bench

int main(int argc, char** argv) {
  vorlanta::PrepareEmbedding();
  QApplication application(argc, argv);
  vorlanta::ProgramParts parts = vorlanta::StandardParts();
  vorlanta::AddPreviewParts(parts);
  vorlanta::PrepareProgram(parts);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vorlanta-bench";
  std::filesystem::create_directories(folder);
  vorlanta::FixRunDirectory(vorlanta::narrow::FromUtf8((folder / "vorlanta").string()));
  if (!vorlanta::LoadWindow(vorlanta::kMainWindow)) return 1;

  std::printf("Keystroke to painted preview (auto-preview on):\n");
  vorlanta::bench::Measure(100, 30);
  vorlanta::bench::Measure(10 << 10, 30);
  vorlanta::bench::Measure(1 << 20, 5);

  std::printf(
      "\nA paste into the input box, then one keystroke after it (memory: PSS of the process"
      " tree):\n");
  using vorlanta::bench::InputKind;
  using vorlanta::bench::Letters;
  using vorlanta::bench::MakeInput;
  vorlanta::bench::MeasurePaste("128KB without spaces", Letters(128 << 10));
  vorlanta::bench::MeasurePaste("256KB without spaces", Letters(256 << 10));
  vorlanta::bench::MeasurePaste("1MB without spaces", Letters(1 << 20));
  vorlanta::bench::MeasurePaste("1MB prose, one paragraph", vorlanta::bench::OneParagraph(MakeInput(
                                                                InputKind::AsciiProse, 1 << 20)));
  vorlanta::bench::MeasurePaste("1MB prose", MakeInput(InputKind::AsciiProse, 1 << 20));
  vorlanta::bench::MeasurePaste("16MB prose", MakeInput(InputKind::AsciiProse, 16 << 20));
  vorlanta::DestroyWindow(vorlanta::kMainWindow);
  return 0;
}
