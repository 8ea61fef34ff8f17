// SPDX-License-Identifier: MIT
// The narrow codec (ICU's GB18030 converter) against glibc's iconv doing the same conversion,
// both ways, on texts as users paste them. Prints the median time of several runs.

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/narrow_codec.h"

namespace vorlanta::bench {
namespace {

// The iconv conversion as the program did it: one descriptor kept open, a byte that starts no
// character replaced and skipped.
class IconvConverter {
 public:
  IconvConverter(const char* to, const char* from, std::string_view replacement)
      : handle_(iconv_open(to, from)), replacement_(replacement) {
    // iconv_open signals failure with -1 cast to iconv_t, not with null. Throwing here means the
    // destructor never runs, so iconv_close is not handed that value.
    if (handle_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no iconv converter");
  }
  // Each object owns its descriptor; a copy would close the same one twice.
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;
  ~IconvConverter() { iconv_close(handle_); }

  [[nodiscard]] std::string Convert(std::string_view input) const {
    std::string output;
    // Only a first guess: the loop doubles the buffer on E2BIG, and the 16 keeps it from being
    // tiny for short input.
    output.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    std::size_t written = 0;
    // The descriptor keeps its shift state between calls, so it is reset before each text. Convert
    // is const but still changes that state, so two threads must not share one converter.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    while (in_left > 0) {
      char* out = output.data() + written;
      std::size_t out_left = output.size() - written;
      const std::size_t result = iconv(handle_, &in, &in_left, &out, &out_left);
      // out_left counts down to the end of the whole buffer, so this is the total so far, not just
      // this pass.
      written = output.size() - out_left;
      if (result != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        // in and in_left already stand past what was converted, so the next pass resumes there.
        // Growing may move the buffer, which is why out is taken afresh from written.
        output.resize(output.size() * 2);
      } else {
        // An invalid sequence and one cut off at the end both come here. From UTF-8 with "?", the
        // bytes a, FF, b stop after a; "?" is appended, FF is skipped, and the result is "a?b".
        output.resize(written);
        output.append(replacement_);
        written = output.size();
        output.resize(written + in_left * 2 + 16);
        ++in;
        --in_left;
      }
    }
    output.resize(written);
    return output;
  }

 private:
  iconv_t handle_;
  // Not owned, so the characters must outlive the converter. They are appended unconverted and
  // must already be in the target encoding.
  std::string_view replacement_;
};

// UTF-8 texts of about `bytes` bytes.
std::string Repeat(std::string_view unit, std::size_t bytes) {
  // Whole units are added, so no character is cut and the result overshoots by less than one unit.
  // An empty unit would never end the loop.
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  return text;
}

struct Kind {
  const char* name;
  std::string_view unit;
};

const Kind kKinds[] = {
    {"mixed", "网页设计者常用的发光文字效果 Glow text，输入一段文字即可。😀 𠀀 ©€ 123!\r\n"},
    {"cjk", "网页设计者常用的发光文字效果，输入一段文字即可。\r\n"},
    {"ascii", "The quick brown fox jumps over the lazy dog, and glowing text draws the eye.\r\n"},
};

double MedianMilliseconds(const std::function<std::size_t()>& run, int repetitions) {
  std::vector<double> times;
  std::size_t sink = 0;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    sink += run();
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  std::sort(times.begin(), times.end());
  if (sink == 0) std::puts("");  // keeps the conversions from being optimised away
  // The middle of an odd count, index 10 of 21 or 3 of 7. At least one repetition is needed.
  return times[times.size() / 2];
}

}  // namespace
}  // namespace vorlanta::bench

int main() {
  using namespace vorlanta::bench;
  const IconvConverter iconv_from_utf8(vorlanta::narrow::kCodePageName, "UTF-8", "?");
  const IconvConverter iconv_to_utf8("UTF-8", vorlanta::narrow::kCodePageName, "\xEF\xBF\xBD");
  std::printf("%-12s %9s | %12s %12s %7s | %12s %12s %7s\n", "input", "narrow", "FromUtf8 ICU",
              "iconv", "ratio", "ToUtf8 ICU", "iconv", "ratio");
  for (const std::size_t size : {std::size_t{1} << 20, std::size_t{16} << 20}) {
    const int repetitions = size > (std::size_t{1} << 20) ? 7 : 21;
    for (const Kind& kind : kKinds) {
      // Common Chinese characters take three bytes in UTF-8 and two in GB18030, so the cjk text
      // comes to about `size` when narrow, while ascii stays at one and a half times that.
      const std::string utf8 = Repeat(kind.unit, size * 3 / 2);
      const std::string narrow = vorlanta::narrow::FromUtf8(utf8);
      if (vorlanta::narrow::ToUtf8(narrow) != utf8) std::puts("round trip failed");
      const double icu_from =
          MedianMilliseconds([&] { return vorlanta::narrow::FromUtf8(utf8).size(); }, repetitions);
      const double iconv_from =
          MedianMilliseconds([&] { return iconv_from_utf8.Convert(utf8).size(); }, repetitions);
      const double icu_to =
          MedianMilliseconds([&] { return vorlanta::narrow::ToUtf8(narrow).size(); }, repetitions);
      const double iconv_to =
          MedianMilliseconds([&] { return iconv_to_utf8.Convert(narrow).size(); }, repetitions);
      const std::string name = std::to_string(size >> 20) + "MB-" + kind.name;
      // The ratio is ICU's time over iconv's: 10 ms against 20 ms prints 0.50x, so below 1 ICU is
      // faster.
      std::printf("%-12s %8.1fM | %10.2fms %10.2fms %6.2fx | %10.2fms %10.2fms %6.2fx\n",
                  name.c_str(), static_cast<double>(narrow.size()) / (1 << 20), icu_from,
                  iconv_from, icu_from / iconv_from, icu_to, iconv_to, icu_to / iconv_to);
    }
  }
  return 0;
}
