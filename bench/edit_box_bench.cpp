// SPDX-License-Identifier: MIT
// One multi-line box alone, the size of the code box: writing a text into it and painting it,
// reading it back, and one keystroke at its start. Prints the median of a few runs for each input.
#include <sys/resource.h>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/memory.h"
#include "inputs.h"
#include "platform/narrow_edit.h"
#include "table_line.h"

namespace vorlanta::bench {
namespace {

double MedianMs(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    work();
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// One line of letters with no space and no other break opportunity.
std::string Letters(std::size_t bytes) {
  std::string text(bytes, 'a');
  for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

// The markup of prose: its spaces are "&nbsp;" and its line breaks "</P>", all on one line.
std::string MarkupLine(std::size_t bytes) {
  std::string prose = MakeInput(InputKind::AsciiProse, bytes);
  std::string line;
  line.reserve(bytes * 2);
  for (std::size_t i = 0; i < prose.size(); ++i) {
    if (prose[i] == ' ') {
      line += "&nbsp;";
    } else if (prose[i] == '\r' && i + 1 < prose.size() && prose[i + 1] == '\n') {
      line += "</P>";
      ++i;
    } else {
      line += prose[i];
    }
  }
  line.resize(bytes);
  return line;
}

void Measure(const char* name, const std::string& bytes, int runs) {
  platform::NarrowMultiLineEdit box;
  box.resize(328, 88);
  box.show();
  QCoreApplication::processEvents();
  const Text text(bytes);
  const double write = MedianMs(runs, [&] {
    box.setNarrowText(text);
    box.repaint();
  });
  const double read = MedianMs(runs, [&] { static_cast<void>(box.narrowText()); });
  box.setFocus();
  const double key = MedianMs(runs, [&] {
    QTest::keyClick(&box, Qt::Key_X);
    static_cast<void>(box.narrowText());  // read once changed: converted again
    box.repaint();
  });
  std::printf("%-22s write and paint %8.1f ms   read %7.1f ms   keystroke, read, paint %8.1f ms\n",
              name, write, read, key);
}

double PeakResidentMb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// Pastes 20 MB of spaces, one paragraph, and walks the caret through it as a user would: what
// the process's peak resident memory grew by. Measured first, before any other text raised it.
void MeasurePasteOfOneParagraph() {
  platform::NarrowMultiLineEdit box;
  box.resize(328, 88);
  box.show();
  box.setFocus();
  QCoreApplication::processEvents();
  QApplication::clipboard()->setText(QString(20 << 20, u' '));
  const double before = PeakResidentMb();
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  for (const Qt::Key key : {Qt::Key_A, Qt::Key_Left, Qt::Key_Up, Qt::Key_Home, Qt::Key_Down}) {
    QTest::keyClick(&box, key);
    box.repaint();
  }
  const double grew = PeakResidentMb() - before;
  std::printf(
      "20MB of spaces in one paragraph, pasted and walked: peak resident memory %.0f MB "
      "more\n",
      grew);
  PrintTableRow({"Long line and large paste",
                 "20 MB of spaces, one paragraph, pasted and walked: peak memory added",
                 Figure(grew) + " MB", "", "", "", "1"});
  QApplication::clipboard()->clear();
}

}  // namespace
}  // namespace vorlanta::bench

int main(int argc, char** argv) {
  vorlanta::KeepLargeBlocksOnTheHeap();  // as the program does at its start
  QApplication application(argc, argv);
  using vorlanta::bench::InputKind;
  using vorlanta::bench::MakeInput;
  vorlanta::bench::MeasurePasteOfOneParagraph();
  std::printf("One box of 328 x 88 pixels:\n");
  vorlanta::bench::Measure("1MB prose", MakeInput(InputKind::AsciiProse, 1 << 20), 5);
  vorlanta::bench::Measure("1MB markup line", vorlanta::bench::MarkupLine(1 << 20), 5);
  vorlanta::bench::Measure("1MB without spaces", vorlanta::bench::Letters(1 << 20), 5);
  vorlanta::bench::Measure("16MB prose", MakeInput(InputKind::AsciiProse, 16 << 20), 3);
  vorlanta::bench::Measure("28MB markup line", vorlanta::bench::MarkupLine(28 << 20), 3);
  return 0;
}
