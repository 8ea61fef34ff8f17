// The run-time error box, seen from outside: its text, title, icon and button, and the status.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "core/memory.h"
#include "core/text_operations.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

// Reports the box on standard error as "title|icon|text" with its line breaks as "\n" and
// presses OK.
void AnswerTheErrorBox() {
  QTimer::singleShot(50, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      AnswerTheErrorBox();
      return;
    }
    QString text = box->text();
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    const bool only_ok = box->standardButtons() == QMessageBox::Ok;
    std::fprintf(stderr, "BOX[%s|%d|%d|%s]\n", box->windowTitle().toUtf8().constData(),
                 static_cast<int>(box->icon()), only_ok ? 1 : 0, text.toUtf8().constData());
    std::fflush(stderr);
    box->button(QMessageBox::Ok)->click();
  });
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
      "BOX\\[错误\\|3\\|1\\|运行时出错!\\\\n\\\\n错误信息：载入启动窗口失败\\\\n\\]");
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
      "BOX\\[错误\\|3\\|1\\|运行时出错!\\\\n\\\\n错误信息：分配 31 字节内存失败!\\\\n\\]");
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
      "BOX\\[错误\\|3\\|1\\|运行时出错!\\\\n\\\\n错误信息：分配 1152921504606846976 "
      "字节内存失败!\\\\n\\]");
  EXPECT_EXIT(
      {
        PrepareProgram(CountingParts());
        AnswerTheErrorBox();
        volatile std::size_t huge = std::size_t{1} << 60;
        std::string conversion;
        conversion.reserve(huge);
      },
      ::testing::ExitedWithCode(255), "分配 1152921504606846977 字节内存失败!");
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
      ::testing::ExitedWithCode(255), "BOX\\[错误\\|3\\|1\\|运行时出错!");
}

TEST(RuntimeErrorDeathTest, ACodeOtherThanZeroIsShownToo) {
  EXPECT_EXIT(
      {
        PrepareProgram(CountingParts());
        AnswerTheErrorBox();
        ReportRuntimeError(Text(), -7);
      },
      ::testing::ExitedWithCode(255),
      "BOX\\[错误\\|3\\|1\\|运行时出错!\\\\n\\\\n错误代码：-7\\\\n\\\\n\\]");
}

}  // namespace
}  // namespace vorlanta::testing
