// From a keystroke in the input box to the preview painted with the new text: the rebuild, the
// page file, the navigation, the load and the page's next frame. Prints the median and
// the spread for each size of input. Runs under an X server (make bench starts one).
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/program.h"
#include "preview/engine_start.h"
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

}  // namespace
}  // namespace vorlanta::bench

int main(int argc, char** argv) {
  vorlanta::PrepareEmbedding();
  vorlanta::PrepareWebEngine();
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
  vorlanta::DestroyWindow(vorlanta::kMainWindow);
  return 0;
}
