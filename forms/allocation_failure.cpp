// SPDX-License-Identifier: MIT
#include "allocation_failure.h"

#include <cstdlib>
#include <exception>
#include <new>

#include "core/memory.h"

namespace vorlanta {
namespace {

// Turns failed memory requests into reports. The throwing forms of operator new report as soon as
// the C allocator fails, and a std::bad_alloc raised elsewhere and never caught is reported by the
// terminate handler. The std::nothrow_t forms defined here return null instead.
std::terminate_handler g_previous_terminate = nullptr;

// A std::bad_alloc that nothing caught: the size of the failed request is unknown by now.
[[noreturn]] void OnTerminate() {
  // Null when std::terminate was called with no exception in flight; the previous handler then
  // runs straight away.
  if (const std::exception_ptr pending = std::current_exception()) {
    try {
      // Rethrowing is how the type behind the pointer is found out; other types are swallowed here
      // and left to the previous handler.
      std::rethrow_exception(pending);
    } catch (const std::bad_alloc&) {
      ReportAllocationFailureOfUnknownSize();
    } catch (...) {
    }
  }
  if (g_previous_terminate != nullptr) g_previous_terminate();
  // A terminate handler must not return, even if the previous one did.
  std::abort();
}

void* Allocate(std::size_t bytes) {
  // malloc(0) may return null, which would look like a failure, so zero becomes one byte.
  if (void* memory = std::malloc(bytes == 0 ? 1 : bytes)) return memory;
  ReportAllocationFailure(bytes);
}

void* AllocateAligned(std::size_t bytes, std::align_val_t alignment) {
  void* memory = nullptr;
  const auto align = static_cast<std::size_t>(alignment);
  // posix_memalign refuses alignments below the pointer size: with 8-byte pointers, a request for
  // 4 is raised to 8.
  if (posix_memalign(&memory, align < sizeof(void*) ? sizeof(void*) : align,
                     bytes == 0 ? 1 : bytes) == 0) {
    return memory;
  }
  ReportAllocationFailure(bytes);
}

}  // namespace

void InstallAllocationFailureHandling() {
  static const bool installed = [] {
    // Runs once, through the static's initialization. A second call would get OnTerminate back as
    // the previous handler, and it would then call itself without end.
    g_previous_terminate = std::set_terminate(&OnTerminate);
    return true;
  }();
  (void)installed;
}

}  // namespace vorlanta

// The replaceable allocation functions: a request that cannot be met shows the box instead of
// throwing. The non-throwing forms keep their null result, which their callers check.
void* operator new(std::size_t bytes) { return vorlanta::Allocate(bytes); }
void* operator new[](std::size_t bytes) { return vorlanta::Allocate(bytes); }
void* operator new(std::size_t bytes, std::align_val_t alignment) {
  return vorlanta::AllocateAligned(bytes, alignment);
}
void* operator new[](std::size_t bytes, std::align_val_t alignment) {
  return vorlanta::AllocateAligned(bytes, alignment);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return std::malloc(bytes == 0 ? 1 : bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return std::malloc(bytes == 0 ? 1 : bytes);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
// free also takes memory from posix_memalign, so the aligned forms need neither size nor
// alignment.
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
