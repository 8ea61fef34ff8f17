// SPDX-License-Identifier: MIT
// From a keystroke in the input box to the preview painted with the new text: the rebuild, the
// page file, the navigation, the load and the view's frame with the new page on screen. Then
// the web engine's share alone: from sending the view to the page file to that frame, with and
// without the glow script. Prints the median and the spread for each size of input. Runs under
// an X server (make bench starts one).
#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/vorlanta_parts.h"
#include "app/window_properties.h"
#include "bench_window.h"
#include "codegen/glow_markup.h"
#include "core/narrow_codec.h"
#include "core/run_directory.h"
#include "core/text_operations.h"
#include "core/write_to_file.h"
#include "forms/program.h"
#include "forms/routine_access.h"
#include "forms/window_loader.h"
#include "inputs.h"
#include "preview/html_view.h"
#include "preview/page_scheme.h"
#include "preview/preview_parts.h"
#include "preview/show_preview.h"
#include "preview/toolkit_start.h"
#include "table_line.h"
#include "tree_memory.h"

namespace vorlanta::bench {
namespace {

// Wall-clock milliseconds, the clock the page's own timestamps use.
double NowMs() {
  using namespace std::chrono;
  return static_cast<double>(
             duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) /
         1e3;
}

HtmlViewControl* View() {
  return dynamic_cast<HtmlViewControl*>(FindControl(kMainWindow, ids::超文本浏览框1));
}
GuardedPage* Page() { return View()->page(); }

// Runs after the glow script has drawn (its handler of the parsed document comes first) and
// notes when the next frame begins: that frame holds the finished page.
QWebEngineScript FrameProbe() {
  QWebEngineScript script;
  script.setName(QStringLiteral("bench-frame-probe"));
  script.setSourceCode(QStringLiteral(
      "document.addEventListener('DOMContentLoaded', () => requestAnimationFrame(() => {"
      "  window.benchFrame = performance.timeOrigin + performance.now(); }));"));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  return script;
}

// When the view's own widget painted, on the same clock.
class PaintLog : public QObject {
 public:
  void Watch(QWidget* widget) {
    if (widget != watched_) {
      widget->installEventFilter(this);
      watched_ = widget;
    }
  }
  // The first paint at or after the time; 0 when none yet.
  [[nodiscard]] double FirstAtOrAfter(double time) const {
    for (const double paint : paints_) {
      if (paint >= time) return paint;
    }
    return 0;
  }
  // The last paint before the time; 0 when none.
  [[nodiscard]] double LastBefore(double time) const {
    double last = 0;
    for (const double paint : paints_) {
      if (paint < time) last = paint;
    }
    return last;
  }
  void Clear() { paints_.clear(); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint) paints_.push_back(NowMs());
    return QObject::eventFilter(object, event);
  }

 private:
  QWidget* watched_ = nullptr;
  std::vector<double> paints_;
};

PaintLog& Paints() {
  static PaintLog log;
  return log;
}

// From the start of the page's frame to the view's paint of it, for each preview measured.
std::vector<double>& FrameToPaint() {
  static std::vector<double> gaps;
  return gaps;
}

bool WaitFor(const std::function<bool()>& condition, int limit_ms = 120000) {
  QElapsedTimer waited;
  waited.start();
  while (!condition()) {
    if (waited.elapsed() > limit_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

// Blocks until the page answers the script; gives its answer.
QVariant RunAndWait(QWebEnginePage* page, const QString& script) {
  QVariant answer;
  bool answered = false;
  page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
    answer = value;
    answered = true;
  });
  WaitFor([&] { return answered; });
  return answer;
}

// A page written in place keeps its window, and with it the mark of the frame before: cleared
// before each measurement.
void ClearFrameMark(QWebEnginePage* page) {
  RunAndWait(page, QStringLiteral("window.benchFrame = 0; 0"));
}

// Waits for the page to be shown, then for the view's paint of the frame that holds the
// finished page: the first paint from the frame after the glow was drawn, or, when that frame
// changed nothing on screen, the last paint before it. A page written in place has no new
// document for the probe; the frame after it was shown is marked instead, which is the one that
// holds it unless the engine painted in the meantime. Gives that paint's time, or 0 when the
// preview did not finish.
double WaitUntilPainted(QSignalSpy& finished, double start, QWebEnginePage* page = nullptr) {
  // A load ended with its page process is not the end: the page is shown again on a new one, or
  // a notice is, on the view's page of then.
  if (!WaitFor([&] {
        return std::any_of(finished.begin(), finished.end(),
                           [](const QList<QVariant>& shown) { return shown.at(0).toBool(); });
      })) {
    return 0;
  }
  if (page == nullptr) page = Page();
  RunAndWait(page, QStringLiteral("if (!window.benchFrame) requestAnimationFrame(() => {"
                                  "  window.benchFrame = window.benchFrame ||"
                                  "      performance.timeOrigin + performance.now(); }); 0"));
  double frame = 0;
  while (frame == 0) {
    frame = RunAndWait(page, QStringLiteral("window.benchFrame || 0")).toDouble();
  }
  if (WaitFor([&] { return Paints().FirstAtOrAfter(frame) != 0; }, 250)) {
    FrameToPaint().push_back(Paints().FirstAtOrAfter(frame) - frame);
    return Paints().FirstAtOrAfter(frame);
  }
  const double before = Paints().LastBefore(frame);
  return before > start ? before : frame;
}

struct Figures {
  std::vector<double> times;
  std::vector<double> handled;   // until the keystroke's routines had returned
  std::vector<double> scripted;  // until the page's script that showed it in place had ended
};

void Print(const char* what, std::size_t bytes, Figures figures) {
  auto& times = figures.times;
  if (times.empty()) {
    std::printf("%8zu bytes %s: the preview did not finish\n", bytes, what);
    return;
  }
  std::sort(times.begin(), times.end());
  const auto at = [&](double fraction) {
    return times[static_cast<std::size_t>(fraction * static_cast<double>(times.size() - 1))];
  };
  std::printf("%8zu bytes %-10s median %8.1f ms   min %8.1f   p90 %8.1f   max %8.1f   (%zu runs",
              bytes, what, at(0.5), times.front(), at(0.9), times.back(), times.size());
  auto& gaps = FrameToPaint();
  if (!gaps.empty()) {
    std::sort(gaps.begin(), gaps.end());
    std::printf("; frame to paint %.1f ms", gaps[gaps.size() / 2]);
    gaps.clear();
  }
  if (!figures.handled.empty()) {
    std::sort(figures.handled.begin(), figures.handled.end());
    std::printf("; rebuild and page file %.1f ms of it",
                figures.handled[figures.handled.size() / 2]);
  }
  if (!figures.scripted.empty()) {
    std::sort(figures.scripted.begin(), figures.scripted.end());
    std::printf("; the page's script done %.1f ms after the key",
                figures.scripted[figures.scripted.size() / 2]);
  }
  std::printf(")\n");
}

std::string SizeLabel(std::size_t bytes) {
  if (bytes >= (1 << 20)) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1 << 10)) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " B";
}

// The summary rows of the keystrokes at one size: until the routines had returned (the code box
// and the page file written), and until the preview was painted, against its aim.
void TableRows(std::size_t bytes, const Figures& figures, double painted_aim_ms,
               double reference_ms) {
  const std::string runs = std::to_string(figures.times.size());
  const Spread handled = SpreadOf(figures.handled);
  PrintTableRow({"Keystroke to code box updated", SizeLabel(bytes), Ms(handled.median),
                 MsRange(handled), "", "", std::to_string(figures.handled.size())});
  // Below the aim, and below three quarters of a bare view's reload of the same page; at 1 MB,
  // where only the text of one run goes to the page, below 0.4 of it.
  const double fraction = bytes >= (1 << 20) ? 0.4 : 0.75;
  const double aim =
      reference_ms > 0 ? std::min(painted_aim_ms, fraction * reference_ms) : painted_aim_ms;
  char fraction_text[16];
  std::snprintf(fraction_text, sizeof fraction_text, "%g", fraction);
  const std::string aim_text =
      "≤ " + Ms(painted_aim_ms) +
      (reference_ms > 0 ? std::string(" and ≤ ") + fraction_text + " of the bare view's" : "");
  if (figures.times.empty()) {
    PrintTableRow({"Keystroke to preview painted", SizeLabel(bytes), "did not finish", "", aim_text,
                   Verdict(false), "0"});
    return;
  }
  const Spread painted = SpreadOf(figures.times);
  PrintTableRow({"Keystroke to preview painted", SizeLabel(bytes), Ms(painted.median),
                 MsRange(painted), aim_text, Verdict(painted.median <= aim), runs});
  if (!figures.scripted.empty()) {
    // The program's share, up to the end of the page's script that shows the change.
    const Spread scripted = SpreadOf(figures.scripted);
    const bool large = bytes >= (1 << 20);
    PrintTableRow({"Keystroke to the page's script done (shown in place)", SizeLabel(bytes),
                   Ms(scripted.median), MsRange(scripted), large ? "≤ 30 ms" : "",
                   large ? Verdict(scripted.median <= 30) : "",
                   std::to_string(figures.scripted.size())});
  }
}

// The input typed into the window for a preview of about `bytes` bytes.
std::string InputOf(std::size_t bytes) { return MakeInput(InputKind::AsciiProse, bytes); }

// Gives the median time to the painted preview, 0 when none finished.
double MeasureKeystrokes(std::size_t bytes, int repetitions, double painted_aim_ms,
                         double reference_ms) {
  {
    QSignalSpy settle(View(), &HtmlViewControl::shown);
    WriteText(ids::编辑框1, Text(InputOf(bytes)));
    WaitUntilPainted(settle, NowMs());
    FrameToPaint().clear();
  }
  QWidget* input = FindControl(kMainWindow, ids::编辑框1)->widget();
  input->setFocus();
  Figures figures;
  for (int i = 0; i < repetitions; ++i) {
    ClearFrameMark(Page());
    Paints().Watch(View()->view()->focusProxy());
    Paints().Clear();
    QSignalSpy finished(View(), &HtmlViewControl::shown);
    RunAndWait(Page(), QStringLiteral("self.vorlantaShownAt = 0; 0"));
    const double start = NowMs();
    QTest::keyClick(input, Qt::Key_X);
    figures.handled.push_back(NowMs() - start);
    const double painted = WaitUntilPainted(finished, start);
    if (painted == 0) break;
    figures.times.push_back(painted - start);
    const double scripted =
        RunAndWait(Page(), QStringLiteral("self.vorlantaShownAt || 0")).toDouble();
    if (scripted != 0) figures.scripted.push_back(scripted - start);
  }
  Print("keystroke", bytes, figures);
  TableRows(bytes, figures, painted_aim_ms, reference_ms);
  return SpreadOf(figures.times).median;
}

// The glow markup of the input, as the program builds it.
Text PageFor(const std::string& input) {
  const Text middle(", strength=1)\" width=287>");
  const Text head("<TABLE style=\"FILTER: glow(color=");
  const Text tail("<TBODY></TBODY></TABLE>");
  const Text strength("5");
  const Text text(input);
  return BuildGlowMarkup({text, middle, strength, 65280, head, tail});
}

// A page file written beforehand, one more letter each time, then the view sent to it: the
// engine's work alone.
void MeasureEngine(const char* what, std::size_t bytes, int repetitions) {
  std::string input = MakeInput(InputKind::AsciiProse, bytes);
  Figures figures;
  std::size_t page_bytes = 0;
  for (int i = 0; i < repetitions; ++i) {
    input += 'x';
    const Text page = PageFor(input);
    page_bytes = page.view().size();
    WriteToFile(PreviewPagePath(), ToBytes(page));
    Paints().Watch(View()->view()->focusProxy());
    Paints().Clear();
    QSignalSpy finished(View(), &HtmlViewControl::shown);
    const double start = NowMs();
    View()->Navigate(PreviewPagePath());
    const double painted = WaitUntilPainted(finished, start);
    if (painted == 0) break;
    figures.times.push_back(painted - start);
  }
  Print(what, page_bytes, figures);
}

QWebEngineScriptCollection& Scripts() { return *Page()->profile()->scripts(); }

void MeasureEngineWithAndWithoutGlow(std::size_t bytes, int repetitions) {
  MeasureEngine("page", bytes, repetitions);
  const QList<QWebEngineScript> glow = Scripts().find(QStringLiteral("vorlanta-glow"));
  for (const QWebEngineScript& script : glow) Scripts().remove(script);
  MeasureEngine("no glow", bytes, repetitions);
  Scripts().insert(glow);
}

const char* const kBareSection = "Reload in a bare view (same page, same run)";

// A web view with the engine's defaults and none of the program's code, the size of the preview,
// reloading a file that holds what the preview shows after each keystroke: from the reload to the
// painted frame, measured as the preview is. Gives the median, 0 when it never finished.
double MeasureBareReload(std::size_t bytes, int repetitions) {
  QWebEngineView bare;
  bare.resize(View()->view()->size());
  bare.show();
  bare.page()->scripts().insert(FrameProbe());
  const std::string path = std::filesystem::temp_directory_path() / "vorlanta-bench-bare.htm";
  std::string input = InputOf(bytes);
  const auto write = [&] {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << PageFor(input).view();
  };
  write();
  {
    QSignalSpy loaded(bare.page(), &QWebEnginePage::loadFinished);
    bare.load(QUrl::fromLocalFile(QString::fromStdString(path)));
    WaitFor([&] { return loaded.count() > 0; });
  }
  Figures figures;
  for (int i = 0; i < repetitions; ++i) {
    input += 'x';
    write();
    Paints().Watch(bare.focusProxy());
    Paints().Clear();
    QSignalSpy finished(bare.page(), &QWebEnginePage::loadFinished);
    const double start = NowMs();
    bare.reload();
    const double painted = WaitUntilPainted(finished, start, bare.page());
    if (painted == 0) break;
    figures.times.push_back(painted - start);
  }
  Paints().Watch(View()->view()->focusProxy());
  std::filesystem::remove(path);
  Print("bare view", bytes, figures);
  if (figures.times.empty()) {
    PrintTableRow({kBareSection, SizeLabel(bytes), "did not finish", "", "", "", "0"});
    return 0;
  }
  const Spread spread = SpreadOf(figures.times);
  PrintTableRow({kBareSection, SizeLabel(bytes), Ms(spread.median), MsRange(spread), "", "",
                 std::to_string(figures.times.size())});
  return spread.median;
}

// Runs the event loop until a zero timer, posted now, fires: until the window answers again.
double UntilAnswering(const QElapsedTimer& since) {
  bool answered = false;
  QTimer::singleShot(0, [&] { answered = true; });
  while (!answered) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return static_cast<double>(since.nsecsElapsed()) / 1e6;
}

// For the paste and for the keystroke after it: until the window answers again, and until the
// preview was painted (0 when it never was), and whether what it painted was a notice of the
// program's own in place of the page.
struct PasteFigures {
  double answering[2] = {0, 0};
  double painted[2] = {0, 0};
  bool notice[2] = {false, false};
};

// Pastes `text` into the emptied input box with Ctrl+V, then types one letter at its end: for
// each, the time until the page file has been written (the routines have returned) and until the
// window answers again; then the time until the preview is painted, and the memory.
PasteFigures MeasurePaste(const char* name, const std::string& text) {
  PasteFigures figures;
  WriteText(ids::编辑框1, Text());
  {
    QSignalSpy settle(View(), &HtmlViewControl::shown);
    WaitUntilPainted(settle, NowMs());
  }
  QWidget* input = FindControl(kMainWindow, ids::编辑框1)->widget();
  input->setFocus();
  QGuiApplication::clipboard()->setText(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  QCoreApplication::processEvents();
  for (const bool paste : {true, false}) {
    // A page process that ends on the way is named in the output.
    const QMetaObject::Connection ended =
        QObject::connect(Page(), &QWebEnginePage::renderProcessTerminated,
                         [](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                           std::printf("  the page process ended (status %d, exit code %d)\n",
                                       static_cast<int>(status), code);
                         });
    ClearFrameMark(Page());  // a page patched in place keeps the mark of the frame before
    Paints().Watch(View()->view()->focusProxy());
    Paints().Clear();
    QSignalSpy finished(View(), &HtmlViewControl::shown);
    QElapsedTimer timer;
    timer.start();
    if (paste) {
      QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClick(input, Qt::Key_X);
    }
    const double written = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const double answering = UntilAnswering(timer);
    const double begun = NowMs() - static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const double painted_at = WaitUntilPainted(finished, begun);
    const bool painted = painted_at != 0;
    const double shown = painted_at - begun;
    // The notices are pages of the program's own, shown at no page file's address.
    const bool notice = painted && !IsPageUrl(Page()->url());
    std::printf("%-26s %-9s page written %8.1f ms   window answers %8.1f ms   %s ", name,
                paste ? "paste" : "keystroke", written, answering,
                notice ? "notice shown   " : "preview painted");
    if (painted) {
      std::printf("%8.1f ms", shown);
    } else {
      std::printf("   never");
    }
    std::printf("   memory %s\n", MemoryFigure(TreeMemory()).c_str());
    figures.answering[paste ? 0 : 1] = answering;
    figures.painted[paste ? 0 : 1] = painted ? shown : 0;
    figures.notice[paste ? 0 : 1] = notice;
    QObject::disconnect(ended);
  }
  return figures;
}

// Several pastes of the same text, their figures side by side.
struct PasteSeries {
  std::vector<double> answering[2];
  std::vector<double> painted[2];  // the ones that were painted
  int notices[2] = {0, 0};         // of those, the ones that painted a notice
  int runs = 0;
};

PasteSeries MeasurePastes(const char* name, const std::string& text, int repetitions) {
  PasteSeries series;
  for (int i = 0; i < repetitions; ++i) {
    const PasteFigures figures = MeasurePaste(name, text);
    for (const int step : {0, 1}) {
      series.answering[step].push_back(figures.answering[step]);
      if (figures.painted[step] != 0) series.painted[step].push_back(figures.painted[step]);
      if (figures.notice[step]) ++series.notices[step];
    }
    ++series.runs;
  }
  return series;
}

const char* const kStep[] = {"paste", "next keystroke"};

// What a series' preview rows say it painted: the page, a notice of the program's own in its
// place, or now one and now the other.
std::string WhatWasPainted(const PasteSeries& series, int step) {
  const auto shown = static_cast<int>(series.painted[step].size());
  if (shown > 0 && series.notices[step] == shown) return "notice shown";
  if (series.notices[step] == 0) return "preview painted";
  return "preview painted or notice shown (" + std::to_string(series.notices[step]) + " notices)";
}

// The summary rows of a series: the window answering again after the paste and after the next
// keystroke, against a limit in ms for each (0: none) or against another series, then the
// preview.
void PasteRows(const std::string& name, const PasteSeries& series, const double (&limit_ms)[2],
               const PasteSeries* against, const std::string& against_name) {
  const char* const section = "Long line and large paste";
  for (const int step : {0, 1}) {
    const Spread answering = SpreadOf(series.answering[step]);
    std::string aim;
    std::string verdict;
    if (limit_ms[step] > 0) {
      aim = "≤ " + Ms(limit_ms[step]);
      verdict = Verdict(answering.median <= limit_ms[step]);
    } else if (against != nullptr) {
      const double other = SpreadOf(against->answering[step]).median;
      aim = "≤ " + against_name + " (" + Ms(other) + ", +10% noise)";
      verdict = Verdict(answering.median <= other * 1.1);
    }
    PrintTableRow({section, name + ", " + kStep[step] + ": window answers", Ms(answering.median),
                   series.runs > 1 ? MsRange(answering) : "", aim, verdict,
                   std::to_string(series.runs)});
  }
  for (const int step : {0, 1}) {
    const Spread painted = SpreadOf(series.painted[step]);
    const std::size_t shown = series.painted[step].size();
    PrintTableRow({section, name + ", " + kStep[step] + ": " + WhatWasPainted(series, step),
                   shown == 0 ? "never" : Ms(painted.median), shown > 1 ? MsRange(painted) : "",
                   limit_ms[step] > 0 ? "may lag" : "", "",
                   std::to_string(shown) + " of " + std::to_string(series.runs)});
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

const char* const kBurstSection = "Burst of 200 keys at 1 ms (xdotool), after the last key";

// The page process's memory (see tree_memory.h).
Memory PageProcessMemory() { return ProcessMemory(static_cast<pid_t>(Page()->renderProcessPid())); }

// The characters the input box holds.
int InputLength() {
  return static_cast<int>(qobject_cast<QTextEdit*>(FindControl(kMainWindow, ids::编辑框1)->widget())
                              ->toPlainText()
                              .size());
}

struct BurstFigures {
  double answering = 0;  // from the last key sent until the window answers again
  double painted = 0;    // from then until the last key's page is painted; 0: never
};

// Sends the keys to the window through the X server as a typist faster than any would: xdotool,
// 1 ms apart, while the window's event loop runs. Gives the time the last one was sent; 0 when
// xdotool did not run. xdotool cannot send them faster than the window takes them in.
double SendKeys(int keys) {
  const double first = NowMs();
  QProcess typist;
  QStringList arguments = {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("1")};
  for (int i = 0; i < keys; ++i) arguments << QStringLiteral("x");
  typist.start(QStringLiteral("xdotool"), arguments);
  if (!typist.waitForStarted(5000)) return 0;
  while (typist.state() != QProcess::NotRunning) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  if (typist.exitStatus() != QProcess::NormalExit || typist.exitCode() != 0) return 0;
  const double last = NowMs();
  std::printf("  %d keys sent in %.0f ms\n", keys, last - first);
  return last;
}

// One burst into the input box, which holds about `bytes` of text: how long after the last key
// the window answers again, and the page of the last key is painted.
BurstFigures MeasureBurst(std::size_t bytes, int keys) {
  {
    QSignalSpy settle(View(), &HtmlViewControl::shown);
    WriteText(ids::编辑框1, Text(InputOf(bytes)));
    WaitUntilPainted(settle, NowMs());
    FrameToPaint().clear();
  }
  auto* input = qobject_cast<QTextEdit*>(FindControl(kMainWindow, ids::编辑框1)->widget());
  input->window()->activateWindow();
  input->setFocus();
  input->moveCursor(QTextCursor::End);
  WaitFor([&] { return QApplication::focusWidget() == input && input->window()->isActiveWindow(); },
          5000);
  const int expected = InputLength() + keys;
  BurstFigures figures;
  const double last_key = SendKeys(keys);
  if (last_key == 0) return figures;
  if (!WaitFor([&] { return InputLength() >= expected; }, 600000)) return figures;
  QElapsedTimer since_all_in;
  since_all_in.start();
  UntilAnswering(since_all_in);
  const double answered = NowMs();
  figures.answering = answered - last_key;
  // The last key's page: its text ends with all the keys.
  QWebEnginePage* page = Page();
  const QString typed = QString(keys, QLatin1Char('x'));
  const QString shown = QStringLiteral(
                            "String(!!document.querySelector('table') && "
                            "document.querySelector('table').textContent.endsWith('%1'))")
                            .arg(typed);
  if (!WaitFor([&] { return RunAndWait(page, shown).toString() == QStringLiteral("true"); },
               120000)) {
    return figures;
  }
  ClearFrameMark(page);
  Paints().Watch(View()->view()->focusProxy());
  Paints().Clear();
  RunAndWait(page, QStringLiteral("requestAnimationFrame(() => { window.benchFrame = "
                                  "performance.timeOrigin + performance.now(); }); 0"));
  double frame = 0;
  while (frame == 0) frame = RunAndWait(page, QStringLiteral("window.benchFrame || 0")).toDouble();
  WaitFor([&] { return Paints().FirstAtOrAfter(frame) != 0; }, 1000);
  const double painted = Paints().FirstAtOrAfter(frame);
  figures.painted = (painted != 0 ? painted : frame) - answered;
  return figures;
}

// Bursts at one size: the window answering within 50 ms of the last key, the last page painted
// within one keystroke's time (`keystroke_ms`, measured in the same run) after that, and the page
// process's anonymous memory 10 s after the last burst within 1.2 times what it held before the
// first, 10 s after its page had settled; and 30 s after, for the record.
void MeasureBursts(std::size_t bytes, int repetitions, double keystroke_ms) {
  constexpr int kKeys = 200;
  {
    QSignalSpy settle(View(), &HtmlViewControl::shown);
    WriteText(ids::编辑框1, Text(InputOf(bytes)));
    WaitUntilPainted(settle, NowMs());
  }
  const auto idle = [](int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  idle(10000);
  const Memory before = PageProcessMemory();
  std::vector<double> answering;
  std::vector<double> painted;
  for (int i = 0; i < repetitions; ++i) {
    const BurstFigures figures = MeasureBurst(bytes, kKeys);
    std::printf(
        "%8zu bytes burst of %d keys: window answers %8.1f ms after the last key, last "
        "page painted %8.1f ms after that\n",
        bytes, kKeys, figures.answering, figures.painted);
    if (figures.answering == 0) break;
    answering.push_back(figures.answering);
    if (figures.painted != 0) painted.push_back(figures.painted);
  }
  idle(10000);
  const Memory after = PageProcessMemory();
  idle(20000);
  const Memory later = PageProcessMemory();
  std::printf(
      "%8zu bytes: the page process held %s before the bursts, %s 10 s after, %s 30 s "
      "after\n",
      bytes, MemoryFigure(before).c_str(), MemoryFigure(after).c_str(),
      MemoryFigure(later).c_str());
  const std::string size = SizeLabel(bytes);
  const std::string runs = std::to_string(answering.size());
  if (answering.empty()) {
    PrintTableRow({kBurstSection, size + ": window answers", "did not finish (xdotool?)", "",
                   "≤ 50 ms", Verdict(false), "0"});
    return;
  }
  const Spread answered = SpreadOf(answering);
  PrintTableRow({kBurstSection, size + ": window answers", Ms(answered.median),
                 answering.size() > 1 ? MsRange(answered) : "", "≤ 50 ms",
                 Verdict(answered.median <= 50), runs});
  const Spread drawn = SpreadOf(painted);
  PrintTableRow({kBurstSection, size + ": then the last page painted",
                 painted.empty() ? "never" : Ms(drawn.median),
                 painted.size() > 1 ? MsRange(drawn) : "",
                 "≤ one keystroke (" + Ms(keystroke_ms) + ")",
                 Verdict(!painted.empty() && drawn.median <= keystroke_ms),
                 std::to_string(painted.size()) + " of " + runs});
  const double aim = 1.2 * before.anonymous;
  PrintTableRow({kBurstSection, size + ": page process memory 10 s after the bursts",
                 MemoryFigure(after), "", "≤ " + Figure(aim) + " MB (1.2x before, anonymous)",
                 Verdict(after.anonymous <= aim), "1"});
  PrintTableRow({kBurstSection, size + ": page process memory 30 s after the bursts",
                 MemoryFigure(later), "", "", "", "1"});
}

// Words without a line break, in UTF-8 as the clipboard holds them: "abc 发光 " over and over, as
// a page's text copied in one paragraph.
std::string WordsInOneParagraph(std::size_t bytes) {
  const std::string unit = "abc \xE5\x8F\x91\xE5\x85\x89 ";  // abc 发光
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  return text;
}

// The bare view's reloads, then the keystrokes against them, then the engine's share alone.
void MeasureReloadsAndKeystrokes() {
  std::printf("A bare web view reloading the page that the preview shows, to its painted frame:\n");
  const double bare_small = MeasureBareReload(100, 30);
  const double bare_medium = MeasureBareReload(10 << 10, 30);
  const double bare_large = MeasureBareReload(1 << 20, 5);
  std::printf("Keystroke to painted preview (auto-preview on), to the view's painted frame:\n");
  // Each size's bursts right after its keystrokes: the page process then holds that size's page.
  MeasureKeystrokes(100, 30, 16, bare_small);
  const double keystroke_medium = MeasureKeystrokes(10 << 10, 30, 20, bare_medium);
  std::printf("Bursts of keys through the X server, faster than the page can answer each:\n");
  MeasureBursts(10 << 10, 3, keystroke_medium);
  const double keystroke_large = MeasureKeystrokes(1 << 20, 5, 800, bare_large);
  MeasureBursts(1 << 20, 3, keystroke_large);
  std::printf(
      "The engine alone, from sending the view to a page file of glow markup (its size given)\n"
      "to the painted frame, with the glow script and without it:\n");
  MeasureEngineWithAndWithoutGlow(100, 30);
  MeasureEngineWithAndWithoutGlow(10 << 10, 30);
  MeasureEngineWithAndWithoutGlow(1 << 20, 5);
}

}  // namespace
}  // namespace vorlanta::bench

int main(int argc, char** argv) {
  const vorlanta::ToolkitStart toolkit(argc, argv);
  if (!vorlanta::bench::LoadWindowForBenchmark()) return 1;
  vorlanta::bench::Scripts().insert(vorlanta::bench::FrameProbe());

  // "paste" as the only argument: the group of pastes alone; "keys": the keystrokes alone;
  // "bursts": the bursts alone, after fewer keystrokes to hold them to.
  const std::string_view only = argc == 2 ? std::string_view(argv[1]) : std::string_view();
  if (only == "bursts") {
    using vorlanta::bench::MeasureBursts;
    using vorlanta::bench::MeasureKeystrokes;
    MeasureBursts(10 << 10, 3, MeasureKeystrokes(10 << 10, 10, 20, 0));
    MeasureBursts(1 << 20, 3, MeasureKeystrokes(1 << 20, 3, 800, 0));
    vorlanta::DestroyWindow(vorlanta::kMainWindow);
    return 0;
  }
  if (only != "paste") vorlanta::bench::MeasureReloadsAndKeystrokes();
  if (only == "keys") {
    vorlanta::DestroyWindow(vorlanta::kMainWindow);
    return 0;
  }

  std::printf(
      "\nA paste into the input box, then one keystroke after it (memory of the process tree:"
      " anonymous, RSS and PSS):\n");
  using vorlanta::bench::InputKind;
  using vorlanta::bench::Letters;
  using vorlanta::bench::MakeInput;
  using vorlanta::bench::MeasurePaste;
  using vorlanta::bench::MeasurePastes;
  using vorlanta::bench::PasteRows;
  MeasurePaste("128KB without spaces", Letters(128 << 10));
  MeasurePaste("256KB without spaces", Letters(256 << 10));
  const auto letters = MeasurePastes("1MB without spaces", Letters(1 << 20), 3);
  MeasurePaste("1MB prose, one paragraph",
               vorlanta::bench::OneParagraph(MakeInput(InputKind::AsciiProse, 1 << 20)));
  const auto prose = MeasurePastes("1MB prose", MakeInput(InputKind::AsciiProse, 1 << 20), 3);
  const auto large = MeasurePastes("16MB prose", MakeInput(InputKind::AsciiProse, 16 << 20), 1);
  const auto largest = MeasurePastes("50MB prose", MakeInput(InputKind::AsciiProse, 50 << 20), 1);
  const auto one_paragraph =
      MeasurePastes("50MB in one paragraph", vorlanta::bench::WordsInOneParagraph(50 << 20), 1);
  PasteRows("1 MB one line without spaces", letters, {0, 0}, &prose, "1 MB prose");
  PasteRows("1 MB prose", prose, {0, 0}, nullptr, "");
  PasteRows("16 MB prose", large, {2000, 2000}, nullptr, "");
  PasteRows("50 MB prose", largest, {2000, 1000}, nullptr, "");
  PasteRows("50 MB in one paragraph", one_paragraph, {2000, 1000}, nullptr, "");
  vorlanta::DestroyWindow(vorlanta::kMainWindow);
  return 0;
}
