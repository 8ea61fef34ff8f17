// SPDX-License-Identifier: MIT
#include "memory.h"

#include <sys/mman.h>
#include <unistd.h>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vorlanta {
namespace {

// "分配 " and " 字节内存失败!" in the narrow code page, for the reporter, and in UTF-8, for a
// terminal; "分配内存失败（大小未知）!" for a request whose size is not known.
struct Wording {
  std::string_view head;
  std::string_view tail;
  std::string_view unknown_size;
};
constexpr Wording kNarrow{"\xB7\xD6\xC5\xE4 ", " \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!",
                          "\xB7\xD6\xC5\xE4\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC\xA3\xA8\xB4\xF3\xD0\xA1"
                          "\xCE\xB4\xD6\xAA\xA3\xA9!"};
constexpr Wording kUtf8{
    "\xE5\x88\x86\xE9\x85\x8D ",
    " \xE5\xAD\x97\xE8\x8A\x82\xE5\x86\x85\xE5\xAD\x98\xE5\xA4\xB1\xE8\xB4\xA5!",
    "\xE5\x88\x86\xE9\x85\x8D\xE5\x86\x85\xE5\xAD\x98\xE5\xA4\xB1\xE8\xB4\xA5\xEF\xBC\x88\xE5\xA4"
    "\xA7\xE5\xB0\x8F\xE6\x9C\xAA\xE7\x9F\xA5\xEF\xBC\x89!"};

// The message is built on the stack: the heap is what just failed.
class Message {
 public:
  Message(const Wording& wording, std::optional<std::size_t> bytes) {
    if (!bytes) {
      Append(wording.unknown_size);
      return;
    }
    Append(wording.head);
    const auto [end, error] = std::to_chars(text_ + length_, text_ + sizeof text_, *bytes);
    (void)error;
    length_ = static_cast<std::size_t>(end - text_);
    Append(wording.tail);
  }
  [[nodiscard]] std::string_view view() const { return {text_, length_}; }

 private:
  void Append(std::string_view part) {
    length_ += part.copy(text_ + length_, sizeof text_ - length_);
  }
  char text_[128] = {};
  std::size_t length_ = 0;
};

// What a terminal reads is UTF-8, whatever the program's own texts are.
[[noreturn]] void ReportToStandardError(std::optional<std::size_t> bytes) {
  const Message message(kUtf8, bytes);
  std::fwrite(message.view().data(), 1, message.view().size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  _exit(255);
}

// Address space held from the moment a reporter is set, never touched, and given back when a
// request fails: under a limit on the address space the reporter's error box needs room of its
// own, and the toolkit does not survive every failed request it makes while drawing it.
class Reserve {
 public:
  static constexpr std::size_t kBytes = 64 << 20;
  void Hold() noexcept {
    if (at_.load() != MAP_FAILED) return;
    void* held =
        mmap(nullptr, kBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    void* none = MAP_FAILED;
    if (held != MAP_FAILED && !at_.compare_exchange_strong(none, held)) munmap(held, kBytes);
  }
  // Once only, whichever thread comes first: a second unmapping could take memory that the
  // first reporter has been given in that range since.
  void Release() noexcept {
    void* held = at_.exchange(MAP_FAILED);
    if (held != MAP_FAILED) munmap(held, kBytes);
  }

 private:
  std::atomic<void*> at_{MAP_FAILED};
};

// How failed requests are reported, and the test switch that makes the next one fail.
class FailureHandling {
 public:
  void SetReporter(AllocationFailureReporter reporter) noexcept {
    reporter_.store(reporter);
    reserve_.Hold();
  }
  void FailNext() noexcept { fail_next_.store(true); }
  // True once for the request after FailNext (a plain load first: every request asks).
  bool TakeFailNext() noexcept {
    return fail_next_.load(std::memory_order_relaxed) && fail_next_.exchange(false);
  }

  // The reporter, the first time only: a second failure while the first is being reported (the
  // error box itself needs memory) gets none.
  [[nodiscard]] AllocationFailureReporter TakeReporterOnce() noexcept {
    if (reporting_.exchange(true)) return nullptr;
    reserve_.Release();
    return reporter_.load();
  }

 private:
  // Requests come, and fail, on any thread.
  Reserve reserve_;
  std::atomic<AllocationFailureReporter> reporter_{nullptr};
  std::atomic<bool> fail_next_{false};
  std::atomic<bool> reporting_{false};
};

FailureHandling& Failures() {
  static FailureHandling failures;
  return failures;
}

[[noreturn]] void ReportFailure(std::optional<std::size_t> bytes) {
  const Message message(kNarrow, bytes);
  if (const AllocationFailureReporter reporter = Failures().TakeReporterOnce()) {
    reporter(message.view());
  }
  ReportToStandardError(bytes);  // without a reporter, or one that returned
}

}  // namespace

// Every keystroke builds texts as large as the input several times over. Left to its defaults,
// the allocator hands such blocks back to the system on release and takes fresh pages for the
// next keystroke, whose first touch costs more than building the text. Large blocks stay on the
// heap instead, and its top is kept while the program works: with the top trimmed from 32 MB or
// 64 MB on, the 16 MB build took twice as long (about 75 ms against 35 ms for prose, 230 ms
// against 120 ms for text full of spaces), and the allocator's own defaults did the same. What
// the heap holds is given back once the work is done instead: see ReturnFreeMemory. The window's
// own blocks at 50 MB of input reach 200 MB (the code box's text in the toolkit's form), and each
// is released and taken again within one keystroke: on the heap they are touched once a keystroke
// instead of once a block.
void KeepLargeBlocksOnTheHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 512 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

bool CanReserve(std::size_t bytes) {
  if (bytes == 0) return true;
  void* held = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (held == MAP_FAILED) return false;
  munmap(held, bytes);
  return true;
}

void BlockDeleter::operator()(char* block) const noexcept { std::free(block); }

Block AllocateBlock(std::size_t bytes) {
  const std::size_t request = bytes == 0 ? 1 : bytes;
  void* memory = nullptr;
  if (!Failures().TakeFailNext()) memory = std::malloc(request);
  if (memory == nullptr) ReportFailure(bytes);
  return Block(static_cast<char*>(memory));
}

void ReportAllocationFailure(std::size_t bytes) { ReportFailure(bytes); }

void ReportAllocationFailureOfUnknownSize() { ReportFailure(std::nullopt); }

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
