// SPDX-License-Identifier: MIT
// Checks ReplaceSubtext against the plain reference on random bytes and options.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/replace_subtext.h"
#include "random_text.h"
#include "replace_subtext_reference.h"

namespace {

// Texts end at their first zero byte, so the random bytes have none. Bytes are drawn mostly from
// a small alphabet, so that matches, case pairs and two-byte characters are frequent.
std::string RandomText(FuzzedDataProvider& data, std::size_t most) {
  static const char kAlphabet[16] = {' ',    '\r',   '\n', 'a', 'A',    '1', '\x81', '\xCA',
                                     '\xC7', '\x5C', 'b',  '&', '\xFE', 'z', 'Z',    '\x80'};
  return vorlanta::fuzzing::RandomText(data, most, kAlphabet, 0x80);
}

std::optional<std::int32_t> MaybeNumber(FuzzedDataProvider& data, std::int32_t low,
                                        std::int32_t high) {
  if (!data.ConsumeBool()) return std::nullopt;
  return data.ConsumeIntegralInRange<std::int32_t>(low, high);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const std::string search = RandomText(data, 4);
  const std::string replacement = RandomText(data, 20);
  const auto start = MaybeNumber(data, -3, 80);
  const auto count = MaybeNumber(data, -2, 6);
  const bool case_sensitive = data.ConsumeBool();
  const std::string source = RandomText(data, 4096);

  const vorlanta::Text result =
      vorlanta::ReplaceSubtext(vorlanta::Text(source), vorlanta::Text(search),
                               {.replacement = replacement,
                                .start = start,
                                .count = count,
                                .case_sensitive = case_sensitive});
  const std::string expected = vorlanta::reference::ReplaceSubtext(source, search, replacement,
                                                                   start, count, case_sensitive);
  if (std::string(result.view()) != expected) {
    std::fprintf(stderr, "ReplaceSubtext differs from the reference (source %zu bytes)\n",
                 source.size());
    std::abort();
  }
  return 0;
}
