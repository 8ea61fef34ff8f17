// SPDX-License-Identifier: MIT
#pragma once
// Random texts for the fuzz targets. Texts end at their first zero byte, so the random bytes have
// none. A byte of the input with any of `alphabet_bits` set draws one of the sixteen bytes of the
// alphabet instead of standing for itself, so that the bytes a target cares about are frequent.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

namespace vorlanta::fuzzing {

inline std::string RandomText(FuzzedDataProvider& data, std::size_t most,
                              const char (&alphabet)[16], std::uint8_t alphabet_bits) {
  std::string text;
  const std::size_t length = data.ConsumeIntegralInRange<std::size_t>(0, most);
  for (std::size_t i = 0; i < length && data.remaining_bytes() > 0; ++i) {
    const auto byte = data.ConsumeIntegral<std::uint8_t>();
    char c = (byte & alphabet_bits) != 0 ? alphabet[byte & 0x0F] : static_cast<char>(byte);
    if (c == '\0') c = 'x';
    text.push_back(c);
  }
  return text;
}

}  // namespace vorlanta::fuzzing
