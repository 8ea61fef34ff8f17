#include "options.h"

#include <charconv>
#include <limits>

#include "codegen/glow_templates.h"
#include "utf8_check.h"

namespace vorlanta::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: vorlanta-markup [OPTION]... [FILE]\n"
    "Prints the glow markup that Vorlanta's window builds for the text in FILE, or for the text\n"
    "on standard input when FILE is missing or \"-\".\n"
    "\n"
    "  --colour VALUE   the glow colour: a colour value 0x00BBGGRR in decimal (65280, green, by\n"
    "                   default; 255 is red), or #RRGGBB (#FF0000 is red, 255; #0000FF is blue,\n"
    "                   16711680)\n"
    "  --strength TEXT  the glow strength, put in as given at every \"1\" of the template\n"
    "                   (1 by default)\n"
    "  --modern         the modern form, as the window's code box menu item 现代浏览器格式\n"
    "                   gives it: the markup inside a DIV whose text-shadow draws the glow,\n"
    "                   which today's browsers show (the filter alone glows only in old ones)\n"
    "  --narrow         print the GB18030 bytes that the window writes to its page file\n"
    "                   instead of UTF-8\n"
    "  --help           print this help and exit\n"
    "\n"
    "The input is UTF-8 text. Every line break, LF or CR LF, becomes \"</P>\" and every space\n"
    "\"&nbsp;\", so \"a\\nb\" and \"a\\r\\nb\" both give \"a</P>b\". A line break at the end of "
    "the\n"
    "input counts too (echo adds one; printf '%s' does not). Nothing is added after the\n"
    "markup, not even a line break.\n"
    "\n"
    "Exit status: 0 when the markup was printed, 1 when the input cannot be read or is not\n"
    "valid UTF-8, 2 when the command line is wrong.\n";

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > static_cast<long long>(std::numeric_limits<std::uint32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseHexColour(std::string_view digits) {
  if (digits.size() != 6) return std::nullopt;
  std::uint32_t rgb = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, rgb, 16);
  if (error != std::errc() || stop != end) return std::nullopt;
  const std::uint32_t red = (rgb >> 16) & 0xFF;
  const std::uint32_t green = (rgb >> 8) & 0xFF;
  const std::uint32_t blue = rgb & 0xFF;
  return static_cast<std::int32_t>(red | (green << 8) | (blue << 16));
}

// Splits "--name=value" into its two parts; a plain "--name" has no value.
std::pair<std::string_view, std::optional<std::string_view>> SplitOption(std::string_view arg) {
  const std::size_t equals = arg.find('=');
  if (equals == std::string_view::npos) return {arg, std::nullopt};
  return {arg.substr(0, equals), arg.substr(equals + 1)};
}

ParsedOptions Refuse(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

std::optional<std::int32_t> ParseColour(std::string_view text) {
  if (!text.empty() && text.front() == '#') return ParseHexColour(text.substr(1));
  return ParseDecimal(text);
}

ParsedOptions ParseOptions(const std::vector<std::string_view>& arguments) {
  MarkupOptions options{.colour = glow::kDefaultColour,
                        .strength = std::string(glow::kDefaultStrength)};
  bool have_input = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view arg = arguments[i];
    if (options_ended || arg == "-" || !arg.starts_with("-")) {
      if (have_input) return Refuse("only one input file can be given");
      options.input_path = std::string(arg);
      have_input = true;
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    auto [name, value] = SplitOption(arg);
    const bool takes_value = name == "--colour" || name == "--strength";
    if (!takes_value && value) return Refuse("option " + std::string(name) + " takes no value");
    if (takes_value && !value) {
      if (i + 1 == arguments.size())
        return Refuse("option " + std::string(name) + " needs a value");
      value = arguments[++i];
    }
    if (name == "--help") {
      options.help = true;
    } else if (name == "--narrow") {
      options.narrow = true;
    } else if (name == "--modern") {
      options.modern = true;
    } else if (name == "--colour") {
      const std::optional<std::int32_t> colour = ParseColour(*value);
      if (!colour) {
        return Refuse("--colour wants a decimal colour value or #RRGGBB, not \"" +
                      std::string(*value) + "\"");
      }
      options.colour = *colour;
    } else if (name == "--strength") {
      if (FirstInvalidUtf8Byte(*value)) return Refuse("the --strength text is not valid UTF-8");
      options.strength = std::string(*value);
    } else {
      return Refuse("unknown option " + std::string(name));
    }
  }
  return {options, {}};
}

std::string_view UsageText() { return kUsage; }

}  // namespace vorlanta::cli
