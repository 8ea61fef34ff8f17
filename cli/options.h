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
  std::string input_path;  // empty or "-": standard input
};

struct ParsedOptions {
  std::optional<MarkupOptions> options;
  std::string error;  // why the command line was refused, when options is empty
};

ParsedOptions ParseOptions(const std::vector<std::string_view>& arguments);

// A colour value in decimal (signed, or unsigned up to 0xFFFFFFFF), or #RRGGBB as 0x00BBGGRR.
std::optional<std::int32_t> ParseColour(std::string_view text);

std::string_view UsageText();

}  // namespace vorlanta::cli
