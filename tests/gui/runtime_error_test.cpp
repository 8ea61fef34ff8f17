// SPDX-License-Identifier: MIT
// The run-time error box, seen from outside: its text, title, icon and button, and the status.
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QClipboard>
#include <QEventLoop>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "core/memory.h"
#include "core/process_files.h"
#include "core/text_operations.h"
#include "platform/child_processes.h"
#include "platform/message_box.h"
#include "platform/text_room.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Answers every box in the user's place and tells on standard error, which the test reads from
// the ended process, what it showed.
void AnswerTheErrorBox() {
  platform::AnswerBoxesForTesting([](const platform::ShownBox& box) {
    std::fprintf(stderr, "the box: title %s, %s, %s\n%s(end of the box)\n",
                 box.title.toUtf8().constData(), box.error_icon ? "error icon" : "another icon",
                 box.ok_alone ? "OK alone" : "other buttons", box.text.toUtf8().constData());
    std::fflush(stderr);
  });
}

// What the answered box must have told: the title, the icon and the one button, and the text.
std::string Box(const std::string& text) {
  return "the box: title 错误, error icon, OK alone\n" + text + "(end of the box)\n";
}

std::unique_ptr<Control> RefuseToMake(WindowId, const ControlRecord&, QWidget*) { return nullptr; }

TEST(RuntimeErrorDeathTest, AWindowThatCannotBeLoadedShowsTheBoxAndEndsWithMinusOne) {
  EXPECT_EXIT(
      {
        ProgramParts parts = CountingParts();
        parts.kinds[ControlKind::ColourPicker] = &RefuseToMake;
        AnswerTheErrorBox();
        StartProgram(parts);
      },
      ::testing::ExitedWithCode(255),
      HasSubstr(Box("运行时出错!\n\n错误信息：载入启动窗口失败\n")));
}

TEST(RuntimeErrorDeathTest, MemoryThatCannotBeHadShowsItsSizeAndSkipsTheEndRoutine) {
  EXPECT_EXIT(
      {
        PrepareProgram(CountingParts());
        AnswerTheErrorBox();
        const Text piece("0123456789");
        FailNextAllocationForTesting();
        (void)JoinTexts(piece, piece, piece);
        std::fprintf(stderr, "returned\n");
      },
      ::testing::ExitedWithCode(255),
      HasSubstr(Box("运行时出错!\n\n错误信息：分配 31 字节内存失败!\n")));
}

// Allocations outside the text operations end the same way: the box, then status -1.
TEST(RuntimeErrorDeathTest, AFailedAllocationElsewhereShowsTheBoxToo) {
  EXPECT_EXIT(
      {
        PrepareProgram(CountingParts());
        AnswerTheErrorBox();
        volatile std::size_t huge = std::size_t{1} << 60;
        void* block = ::operator new(huge);
        std::fprintf(stderr, "returned %p\n", block);
      },
      ::testing::ExitedWithCode(255),
      HasSubstr(Box("运行时出错!\n\n错误信息：分配 1152921504606846976 字节内存失败!\n")));
  EXPECT_EXIT(
      {
        PrepareProgram(CountingParts());
        AnswerTheErrorBox();
        volatile std::size_t huge = std::size_t{1} << 60;
        std::string conversion;
        conversion.reserve(huge);
      },
      ::testing::ExitedWithCode(255), HasSubstr("分配 1152921504606846977 字节内存失败!"));
  // A std::bad_alloc from a part that allocates on its own, with the size unknown.
  EXPECT_EXIT(
      {
        PrepareProgram(CountingParts());
        AnswerTheErrorBox();
        try {
          throw std::bad_alloc();
        } catch (...) {
          std::terminate();  // what an exception that nothing caught comes to
        }
      },
      ::testing::ExitedWithCode(255),
      HasSubstr(Box("运行时出错!\n\n错误信息：分配内存失败（大小未知）!\n")));
}

// The web engine's threads allocate through the same operator new. A request that fails on a
// thread other than the GUI thread shows no box: the message goes to standard error, in UTF-8,
// and the status is the same.
TEST(RuntimeErrorDeathTest, AFailedAllocationOffTheGuiThreadSaysSoOnStandardErrorWithoutABox) {
  EXPECT_EXIT(
      {
        PrepareProgram(CountingParts());
        AnswerTheErrorBox();
        std::thread other([] {
          volatile std::size_t huge = std::size_t{1} << 60;
          void* block = ::operator new(huge);
          std::fprintf(stderr, "returned %p\n", block);
        });
        other.join();
        std::fprintf(stderr, "the thread ended\n");
      },
      ::testing::ExitedWithCode(255),
      AllOf(HasSubstr("分配 1152921504606846976 字节内存失败!\n"), Not(HasSubstr("the box:")),
            Not(HasSubstr("returned")), Not(HasSubstr("the thread ended"))));
}

// The address space this process may still take from now on: `room` bytes more than it uses.
void LimitAddressSpace(std::size_t room) {
  const long long kilobytes =
      ReadNamedNumber(ProcessFilePath(getpid(), "status"), "VmSize").value_or(0);
  const rlim_t limit = static_cast<rlim_t>(kilobytes) * 1024 + room;
  const rlimit bound{limit, limit};
  setrlimit(RLIMIT_AS, &bound);
}

// A paste too large for the memory that is left never reaches the toolkit, whose document would
// write through the request that failed: the box says how much it would have needed, and the
// program ends with -1.
TEST(RuntimeErrorDeathTest, APasteThatMemoryCannotBeHadForShowsTheBoxWithTheSizeItNeeds) {
  constexpr int kLines = 3'000'000;
  const QString pasted = QString::fromUtf8("ab cd 世界\n").repeated(kLines);
  const std::size_t needed = platform::RoomForText(static_cast<std::size_t>(pasted.size()), kLines,
                                                   platform::TextArrival::kPasted);
  EXPECT_EXIT(
      {
        PrepareProgram(CountingParts());
        if (!LoadWindow(kMainWindow)) _exit(3);
        AnswerTheErrorBox();
        QGuiApplication::clipboard()->setText(pasted);
        QWidget* input = WidgetOf(ids::编辑框1);
        input->setFocus();
        LimitAddressSpace(needed / 2);
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        std::fprintf(stderr, "pasted\n");
      },
      ::testing::ExitedWithCode(255),
      AllOf(HasSubstr(Box("运行时出错!\n\n错误信息：分配 " + std::to_string(needed) +
                          " 字节内存失败!\n")),
            Not(HasSubstr("pasted"))));
}

// A part of the window that fails as it paints, as an edit box's layout does that a failed
// request left halfway: it asks for more memory than there is.
class PaintsOnlyTillBroken : public QWidget {
 public:
  using QWidget::QWidget;
  static inline bool broken = false;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    if (!broken) return;
    volatile std::size_t huge = std::size_t{1} << 60;
    ::operator delete(::operator new(huge));
  }
};

// Whether the box shown now is up and painted: shown on its screen, and drawn with its icon, its
// text and its button (a picture of more than a few colours).
bool ShownBoxIsPainted() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible() || !box->windowHandle()->isExposed()) return false;
  const QImage picture = box->grab().toImage();
  QList<QRgb> colours;
  for (int y = 0; y < picture.height() && colours.size() <= 16; y += 2) {
    for (int x = 0; x < picture.width() && colours.size() <= 16; x += 2) {
      if (!colours.contains(picture.pixel(x, y))) colours.append(picture.pixel(x, y));
    }
  }
  return colours.size() > 16;
}

// The box stays up, painted, until it is answered, while the window behind it holds a part that
// would fail again as it paints: nothing of the window is painted meanwhile.
TEST(RuntimeErrorDeathTest, TheBoxStaysUpPaintedWhileTheWindowBehindItCannotBePainted) {
  EXPECT_EXIT(
      {
        PrepareProgram(CountingParts());
        if (!LoadWindow(kMainWindow)) _exit(3);
        QWidget* window = WidgetOf(ids::编辑框1)->window();
        auto* part = new PaintsOnlyTillBroken(window);
        part->setGeometry(0, 0, 40, 40);
        part->show();
        QTimer repaint;
        QObject::connect(&repaint, &QTimer::timeout, part, [part] { part->update(); });
        repaint.start(20);
        QTimer::singleShot(100, [] {
          PaintsOnlyTillBroken::broken = true;
          ReportAllocationFailure(4096);
        });
        QTimer::singleShot(2000, [] {
          std::fprintf(stderr, ShownBoxIsPainted() ? "the box stayed, painted\n" : "no box\n");
          platform::AnswerShownBox();
        });
        QEventLoop().exec();
      },
      ::testing::ExitedWithCode(255), HasSubstr("the box stayed, painted\n"));
}

// A request that fails inside the toolkit throws std::bad_alloc out of an event handler: it is
// reported there, as every other one is, and the toolkit's event loop never sees it.
TEST(RuntimeErrorDeathTest, AFailedRequestInsideTheToolkitShowsTheBoxToo) {
  EXPECT_EXIT(
      {
        PrepareProgram(CountingParts());
        AnswerTheErrorBox();
        QTimer::singleShot(0, [] { throw std::bad_alloc(); });
        QEventLoop().exec();
      },
      ::testing::ExitedWithCode(255),
      AllOf(HasSubstr(Box("运行时出错!\n\n错误信息：分配内存失败（大小未知）!\n")),
            Not(HasSubstr("Qt has caught an exception"))));
}

TEST(RuntimeErrorDeathTest, ACodeOtherThanZeroIsShownToo) {
  EXPECT_EXIT(
      {
        PrepareProgram(CountingParts());
        AnswerTheErrorBox();
        ReportRuntimeError(Text(), -7);
      },
      ::testing::ExitedWithCode(255), HasSubstr(Box("运行时出错!\n\n错误代码：-7\n\n")));
}

}  // namespace
}  // namespace vorlanta::testing

namespace vorlanta::testing {
namespace {

// A process that ends without the toolkit's teardown takes what runs below it along: here a
// shell and the program it started, two levels down.
TEST(ChildProcessesDeathTest, EndingThemLeavesNothingRunningBelow) {
  EXPECT_EXIT(
      {
        bool gone = false;
        {
          const TempFolder folder("children");
          const std::string record = (folder.path() / "pid").string();
          const std::string command = "sleep 300 & echo $! > " + record + ".part; mv " + record +
                                      ".part " + record + "; wait";
          const pid_t shell = fork();
          if (shell == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
          }
          std::string grandchild;
          for (int i = 0; i < 2000 && grandchild.empty(); ++i) {
            grandchild = ReadFile(record);
            if (grandchild.empty()) usleep(5000);
          }
          const pid_t sleeper = static_cast<pid_t>(std::stol(grandchild));
          platform::EndChildProcesses();
          waitpid(shell, nullptr, 0);
          // The sleeper, reparented once its shell was gone, ends too; give it a moment to go.
          for (int i = 0; i < 400 && !gone; ++i) {
            const std::optional<ProcessStat> stat =
                ReadProcessStat(ProcessFilePath(sleeper, "stat"));
            gone = kill(sleeper, 0) != 0 || (stat && stat->state == 'Z');
            if (!gone) usleep(5000);
          }
        }  // the folder goes before the child's plain exit
        std::fprintf(stderr, gone ? "nothing left\n" : "the sleeper still runs\n");
        _exit(gone ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), HasSubstr("nothing left"));
}

}  // namespace
}  // namespace vorlanta::testing
