// SPDX-License-Identifier: MIT
#include "glow_reading.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/colour_value.h"
#include "core/css_colour_names.h"
#include "glow_halo.h"

namespace vorlanta::glow {
namespace {

// Turns the glow filter found in markup into a colour and a strength. FirstStyleAttribute cuts out
// the attribute's value; ReadGlowFilter has GlowArguments isolate the argument list, splits that
// at commas and hands each piece to ReadPart, which writes what it can read into one GlowReading.
// A piece that cannot be read leaves the reading as it was, so defaults and earlier values
// survive. Nothing is kept between calls, and returned views point into the caller's text, which
// must outlive them.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Where the character after the one at `at` begins: a byte of 0x80 or above begins a character
// of two bytes (or half of one of four), so that no word is found inside a character.
std::size_t NextCharacter(std::string_view text, std::size_t at) {
  return at + (static_cast<unsigned char>(text[at]) >= 0x80 ? 2 : 1);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
  // With both ends given, std::equal also compares the lengths, so a mere prefix of a key does not
  // match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

// One quote at each end goes, whichever kind it is.
std::string_view Unquoted(std::string_view value) {
  const auto quote = [](char c) { return c == '\'' || c == '"'; };
  if (!value.empty() && quote(value.front())) value.remove_prefix(1);
  if (!value.empty() && quote(value.back())) value.remove_suffix(1);
  return value;
}

// Decimal digits with an optional sign, taken modulo 2^32: 0x00BBGGRR, red in the low byte.
std::optional<std::string> DecimalColour(std::string_view value) {
  bool negative = false;
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  // all_of is true for an empty range, so without the empty check a lone "-" would read as colour
  // 0.
  if (value.empty() || !std::all_of(value.begin(), value.end(), IsDigit)) return std::nullopt;
  std::uint32_t number = 0;
  // Unsigned arithmetic wraps instead of overflowing, which gives the modulo: 4294967296 reads as
  // 0.
  for (const char digit : value) number = number * 10u + static_cast<std::uint32_t>(digit - '0');
  if (negative) number = 0u - number;
  return HtmlColour(number);
}

// "#RRGGBB" or "#AARRGGBB", the hash optional; the alpha is dropped.
std::optional<std::string> HexColour(std::string_view value) {
  if (!value.empty() && value.front() == '#') value.remove_prefix(1);
  if ((value.size() != 6 && value.size() != 8) ||
      !std::all_of(value.begin(), value.end(), IsHexDigit)) {
    return std::nullopt;
  }
  std::string colour = "#";
  // The last six digits are kept in the case they came in: "#80FF0000" gives "#FF0000".
  for (const char c : value.substr(value.size() - 6)) colour += c;
  return colour;
}

// "#RGB", each digit doubled; the hash is needed.
std::optional<std::string> ShortHexColour(std::string_view value) {
  if (value.size() != 4 || value.front() != '#') return std::nullopt;
  const std::optional<std::uint32_t> colour = ColourValueOfHexDigits(value.substr(1));
  if (!colour) return std::nullopt;
  return HtmlColour(*colour);
}

// A CSS colour name, in any case.
std::optional<std::string> NamedColour(std::string_view value) {
  const std::optional<std::uint32_t> colour = CssNamedColour(value);
  if (!colour) return std::nullopt;
  return HtmlColour(*colour);
}

// The colour of a value, in the first form that reads it; nothing where none does.
std::optional<std::string> ColourOf(std::string_view value) {
  for (const auto read : {&DecimalColour, &HexColour, &ShortHexColour, &NamedColour}) {
    if (auto colour = read(value)) return colour;
  }
  return std::nullopt;
}

// An integer read from the start, as a script's parseInt reads it; nothing without digits.
std::optional<int> LeadingInteger(std::string_view value) {
  while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
  bool negative = false;
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  if (value.empty() || !IsDigit(value.front())) return std::nullopt;
  long long number = 0;
  for (std::size_t at = 0; at < value.size() && IsDigit(value[at]); ++at) {
    // Capping in each round keeps any run of digits from overflowing, yet still lands above the
    // strongest halo: "9999" goes 9, 99, 256, 256.
    number = std::min<long long>(number * 10 + (value[at] - '0'), kStrongestHalo + 1);
  }
  return static_cast<int>(negative ? -number : number);
}

void ReadPart(std::string_view part, GlowReading& glow) {
  const std::size_t equals = part.find('=');
  if (equals == std::string_view::npos) return;
  const std::string_view key = Trimmed(part.substr(0, equals));
  const std::string_view value = Unquoted(Trimmed(part.substr(equals + 1)));
  if (SameLetters(key, "color")) {
    if (auto colour = ColourOf(value)) glow.colour = *std::move(colour);
  } else if (SameLetters(key, "strength")) {
    if (const auto strength = LeadingInteger(value)) glow.strength = *strength;
  }
}

// The arguments of the first "glow(...)" in the value, the space before "(" allowed.
std::optional<std::string_view> GlowArguments(std::string_view style) {
  for (std::size_t at = 0; at + 4 <= style.size(); at = NextCharacter(style, at)) {
    if (!SameLetters(style.substr(at, 4), "glow")) continue;
    std::size_t open = at + 4;
    while (open < style.size() && IsSpace(style[open])) ++open;
    if (open == style.size() || style[open] != '(') continue;
    const std::size_t close = style.find(')', open + 1);
    if (close == std::string_view::npos) continue;
    return style.substr(open + 1, close - open - 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<GlowReading> ReadGlowFilter(std::string_view style) {
  const std::optional<std::string_view> arguments = GlowArguments(style);
  if (!arguments) return std::nullopt;
  GlowReading glow{.colour = "currentColor"};
  std::string_view rest = *arguments;
  for (;;) {
    const std::size_t comma = rest.find(',');
    // Without a comma the count is npos, which takes all that remains, so the last piece is read
    // before the loop ends.
    ReadPart(rest.substr(0, comma), glow);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // Zero and negative strengths become 1, and the reader's cap of 256 becomes 255.
  glow.strength = std::clamp(glow.strength, kWeakestHalo, kStrongestHalo);
  return glow;
}

std::optional<std::string_view> FirstStyleAttribute(std::string_view markup) {
  constexpr std::string_view kName = "style=\"";
  for (std::size_t at = 0; at + kName.size() <= markup.size(); at = NextCharacter(markup, at)) {
    if (!SameLetters(markup.substr(at, kName.size()), kName)) continue;
    const std::size_t begin = at + kName.size();
    const std::size_t end = markup.find('"', begin);
    if (end == std::string_view::npos) return std::nullopt;
    return markup.substr(begin, end - begin);
  }
  return std::nullopt;
}

}  // namespace vorlanta::glow
