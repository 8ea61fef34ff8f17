#include "memory.h"

#include <unistd.h>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vorlanta {
namespace {

// "分配 " and " 字节内存失败!" in the narrow code page.
constexpr std::string_view kMessageHead = "\xB7\xD6\xC5\xE4 ";
constexpr std::string_view kMessageTail = " \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!";

[[noreturn]] void ReportToStandardError(std::string_view message) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  _exit(255);
}

// How failed requests are reported, and the test switch that makes the next one fail.
class FailureHandling {
 public:
  void SetReporter(AllocationFailureReporter reporter) noexcept { reporter_ = reporter; }
  void FailNext() noexcept { fail_next_ = true; }
  // True once for the request after FailNext.
  bool TakeFailNext() noexcept { return std::exchange(fail_next_, false); }

  // The reporter, the first time only: a second failure while the first is being reported (the
  // error box itself needs memory) gets none.
  [[nodiscard]] AllocationFailureReporter TakeReporterOnce() noexcept {
    if (std::exchange(reporting_, true)) return nullptr;
    return reporter_;
  }

 private:
  AllocationFailureReporter reporter_ = nullptr;
  bool fail_next_ = false;
  bool reporting_ = false;
};

FailureHandling& Failures() {
  static FailureHandling failures;
  return failures;
}

// The message is built on the stack: the heap is what just failed.
[[noreturn]] void ReportFailure(std::size_t bytes) {
  char message[96];
  std::size_t length = kMessageHead.size();
  kMessageHead.copy(message, length);
  auto [end, error] = std::to_chars(message + length, message + sizeof message, bytes);
  (void)error;
  length = static_cast<std::size_t>(end - message);
  kMessageTail.copy(message + length, kMessageTail.size());
  length += kMessageTail.size();
  const std::string_view text(message, length);

  if (const AllocationFailureReporter reporter = Failures().TakeReporterOnce()) reporter(text);
  ReportToStandardError(text);  // without a reporter, or one that returned
}

// Every keystroke builds texts as large as the input several times over. Left to its defaults,
// the allocator hands such blocks back to the system on release and takes fresh pages for the
// next keystroke, whose first touch costs more than building the text. Large blocks stay on the
// heap instead, and its top is kept while the program works: with the top trimmed from 32 MB or
// 64 MB on, the 16 MB build took twice as long (about 75 ms against 35 ms for prose, 230 ms
// against 120 ms for text full of spaces), and the allocator's own defaults did the same. What
// the heap holds is given back once the work is done instead: see ReturnFreeMemory.
void KeepLargeBlocksOnTheHeap() {
#if defined(__GLIBC__)
  static const bool tuned = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
  }();
  (void)tuned;
#endif
}

}  // namespace

void BlockDeleter::operator()(char* block) const noexcept { std::free(block); }

Block AllocateBlock(std::size_t bytes) {
  KeepLargeBlocksOnTheHeap();
  const std::size_t request = bytes == 0 ? 1 : bytes;
  void* memory = nullptr;
  if (!Failures().TakeFailNext()) memory = std::malloc(request);
  if (memory == nullptr) ReportFailure(bytes);
  return Block(static_cast<char*>(memory));
}

void ReportAllocationFailure(std::size_t bytes) { ReportFailure(bytes); }

void SetAllocationFailureReporter(AllocationFailureReporter reporter) {
  Failures().SetReporter(reporter);
}

// Every free page of every arena goes back to the system, not only the heap's top: a large text
// leaves its blocks scattered through the heap, among smaller ones still in use.
void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void FailNextAllocationForTesting() { Failures().FailNext(); }

}  // namespace vorlanta
