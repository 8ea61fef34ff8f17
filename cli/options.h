// SPDX-License-Identifier: MIT
#pragma once
// The command line of the headless generator: its options, their values, and the usage text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlanta::cli {

struct MarkupOptions {
  std::int32_t colour;   // a ColourValue, 0x00BBGGRR
  std::string strength;  // UTF-8, put in as given
  bool narrow = false;   // GB18030 output instead of UTF-8
  bool modern = false;   // the modern form, with the halo as a text-shadow
  bool help = false;
  bool version = false;
  std::vector<std::string> input_paths;  // read in order as one text; none or "-": standard input
};

struct ParsedOptions {
  std::optional<MarkupOptions> options;
  std::string error;  // why the command line was refused, in one line, when options is empty
};

ParsedOptions ParseOptions(const std::vector<std::string_view>& arguments);

std::string_view UsageText();

// "vorlanta-markup (Vorlanta) " and the program's version, with a line break.
std::string VersionText();

// The line after a refusal of the command line that tells where the usage is.
std::string_view UsageHint();

}  // namespace vorlanta::cli
