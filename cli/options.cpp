// SPDX-License-Identifier: MIT
#include "options.h"

#include "codegen/glow_templates.h"
#include "colour_argument.h"
#include "core/utf8.h"
#include "version.h"

namespace vorlanta::cli {
namespace {

// ParseOptions takes the defaults from glow::kDefaultColour and glow::kDefaultStrength, but this
// text spells them out, so a change there has to be made here by hand.
constexpr std::string_view kUsage =
    "Usage: vorlanta-markup [OPTION]... [FILE]...\n"
    "Prints the glow markup that Vorlanta's window builds for the text in the FILEs, read one\n"
    "after the other as one text, or for the text on standard input when there is no FILE. A\n"
    "FILE of \"-\" is standard input.\n"
    "\n"
    "  --colour VALUE   the glow colour, 65280 (green) by default: a colour value 0x00BBGGRR in\n"
    "  --color VALUE    decimal (255 is red, 16711680 blue); or in HTML order #RRGGBB, #RGB or\n"
    "                   0xRRGGBB (#FF0000, #F00 and 0xFF0000 are all red, 255); or a CSS\n"
    "                   colour name in any case (red, Navy, rebeccapurple)\n"
    "  --strength TEXT  the glow strength, put in as given at every \"1\" of the template\n"
    "                   (1 by default)\n"
    "  --modern         the modern form, as the window's code box menu item 现代浏览器格式\n"
    "                   gives it: the markup inside a DIV whose text-shadow draws the glow,\n"
    "                   which today's browsers show (the filter alone glows only in old ones)\n"
    "  --narrow         print the GB18030 bytes that the window writes to its page file\n"
    "                   instead of UTF-8\n"
    "  -h, --help       print this help and exit\n"
    "  --version        print the version and exit\n"
    "\n"
    "The input is UTF-8 text; a byte-order mark at the start of a FILE is dropped. Every line\n"
    "break, LF or CR LF, becomes \"</P>\" and every space \"&nbsp;\", so that\n"
    "\"a\\nb\" and \"a\\r\\nb\" both give \"a</P>b\". A line break at the end of the input counts\n"
    "too (echo adds one; printf '%s' does not). Nothing is added after the markup, not even a\n"
    "line break.\n"
    "\n"
    "Exit status: 0 when the markup was printed, 1 when an input cannot be read or is not valid\n"
    "UTF-8 or the markup cannot be written, 2 when the command line is wrong.\n";

// main gives the data() of this view to fputs, which reads up to a zero byte, so it has to stay a
// view of a whole string literal.
constexpr std::string_view kHint = "Try 'vorlanta-markup --help' for more information.\n";

// Splits "--name=value" into its two parts; a plain "--name" has no value.
std::pair<std::string_view, std::optional<std::string_view>> SplitOption(std::string_view arg) {
  // Only the first equals sign splits: "--strength=a=b" has the value "a=b". "--strength=" has an
  // empty value, which is not the same as none: ParseOptions then leaves the next argument alone.
  const std::size_t equals = arg.find('=');
  if (equals == std::string_view::npos) return {arg, std::nullopt};
  return {arg.substr(0, equals), arg.substr(equals + 1)};
}

// Empty options are how main knows of a refusal; the error is just the text it prints.
ParsedOptions Refuse(std::string error) { return {std::nullopt, std::move(error)}; }

// An argument as a message shows it: a control character (a line break, say) as "?", so that the
// message stays one line.
std::string Shown(std::string_view argument) {
  std::string shown;
  for (const char c : argument) {
    // Through unsigned char, since where char is signed the bytes of a non-ASCII UTF-8 character
    // are negative and would pass as below 0x20, each turning into "?".
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  return shown;
}

}  // namespace

// Goes through the arguments once from left to right and stops at the first one it refuses.
// Options and paths may be mixed, a repeated option keeps its last value, and --help does not end
// the reading, so a wrong argument after it is still refused.
ParsedOptions ParseOptions(const std::vector<std::string_view>& arguments) {
  MarkupOptions options{.colour = glow::kDefaultColour,
                        .strength = std::string(glow::kDefaultStrength)};
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view arg = arguments[i];
    // A "-" alone is a path, standard input. After "--" everything is a path, so "-- --modern"
    // reads a file called --modern.
    if (options_ended || arg == "-" || !arg.starts_with("-")) {
      options.input_paths.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    auto [name, value] = SplitOption(arg);
    const bool is_colour = name == "--colour" || name == "--color";
    const bool takes_value = is_colour || name == "--strength";
    if (!takes_value && value) return Refuse("option " + Shown(name) + " takes no value");
    if (takes_value && !value) {
      if (i + 1 == arguments.size())
        return Refuse("option " + std::string(name) + " needs a value");
      // The next argument is taken whatever it looks like, so "--colour -1" works and "--strength
      // --modern" sets the strength to "--modern". Moving i on keeps it from being read again as a
      // path or an option.
      value = arguments[++i];
    }
    if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--narrow") {
      options.narrow = true;
    } else if (name == "--modern") {
      options.modern = true;
    } else if (is_colour) {
      const std::optional<std::int32_t> colour = ParseColour(*value);
      if (!colour) {
        return Refuse(std::string(name) +
                      " wants a decimal colour value, #RRGGBB, #RGB, 0xRRGGBB or a CSS colour "
                      "name, not " +
                      "\"" + Shown(*value) + "\"");
      }
      options.colour = *colour;
    } else if (name == "--strength") {
      // Checked here because the generator converts the strength from UTF-8 before it reads any
      // input.
      if (utf8::FirstInvalidByte(*value)) return Refuse("the --strength text is not valid UTF-8");
      options.strength = std::string(*value);
    } else {
      return Refuse("unknown option " + Shown(name));
    }
  }
  return {options, {}};
}

std::string_view UsageText() { return kUsage; }

std::string VersionText() {
  return std::string("vorlanta-markup (Vorlanta) ") + version::kFileVersion + "\n";
}

std::string_view UsageHint() { return kHint; }

}  // namespace vorlanta::cli
