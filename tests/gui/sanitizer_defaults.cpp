// SPDX-License-Identifier: MIT
// What the sanitizers take by default in the window tests (make sanitize-test builds them with
// AddressSanitizer and UBSan). Linked into those tests alone, in that build alone.

extern "C" {

// A request too large for the address space fails as it does without the sanitizer, so the
// program's own report of it is what the tests see; the sanitizer would end the process itself.
const char* __asan_default_options() { return "allocator_may_return_null=1"; }

// The leaks that LeakSanitizer finds at the end of a window test are all allocated from within
// the web engine's browser side, which runs in this process, and the libraries it brings (udev's
// device list, fontconfig's caches): objects they keep until the process ends. A leak of our own
// code has none of them on its stack, and is still reported.
const char* __lsan_default_suppressions() {
  return "leak:libQt6WebEngineCore.so\n"
         "leak:libudev.so\n"
         "leak:libfontconfig.so\n";
}

}  // extern "C"
