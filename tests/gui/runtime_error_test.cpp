// SPDX-License-Identifier: MIT
// The run-time error box, seen from outside: its text, title, icon and button, and the status.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QTimer>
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
