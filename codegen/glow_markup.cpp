// SPDX-License-Identifier: MIT
#include "glow_markup.h"

#include <cstring>
#include <string>
#include <utility>

#include "core/memory.h"
#include "core/replace_subtext.h"
#include "core/text_operations.h"
#include "glow_halo.h"
#include "glow_reading.h"
#include "glow_templates.h"
#include "input_conversion.h"

namespace vorlanta {

namespace {

// Copies the bytes to `out` (an empty view may have no bytes at all) and returns their end.
char* Put(std::string_view bytes, char* out) {
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  return out + bytes.size();
}

// `before`, the conversion of `input` and `after`, in one block sized up front.
Text ConvertBetween(std::string_view before, std::string_view input, std::string_view after) {
  if (before.empty() && input.empty() && after.empty()) return {};
  Block block = AllocateBlock(before.size() + glow::ConvertedRoom(input) + after.size() + 1);
  char* const start = block.get();
  char* const end = Put(after, glow::WriteConverted(input, Put(before, start)));
  *end = '\0';
  return Text::Adopt(std::move(block), static_cast<std::size_t>(end - start));
}

}  // namespace

Text ConvertInput(const Text& input) { return ConvertBetween({}, input.view(), {}); }

Text FillStrength(const Text& middle_template, const Text& strength) {
  static const Text placeholder("1");
  return ReplaceAll(middle_template, placeholder, strength);
}

namespace {

// The modern form's opening tag, with the halo of the glow that the opening table tag carries;
// a plain block when the table carries none that can be read.
std::string ReadModernOpening(std::string_view table_opening) {
  const auto style = glow::FirstStyleAttribute(table_opening);
  const auto reading = style ? glow::ReadGlowFilter(*style) : std::nullopt;
  if (!reading) return std::string(glow::kModernPlainOpening);
  return std::string(glow::kModernOpening) +
         glow::TextShadowValue(reading->strength, reading->colour) +
         std::string(glow::kModernOpeningEnd);
}

}  // namespace

const std::string& ModernOpeningCache::OpeningFor(std::string_view table_opening) {
  if (opening_.empty() || table_opening != table_opening_) {
    opening_ = ReadModernOpening(table_opening);
    table_opening_ = table_opening;
  }
  return opening_;
}

GlowMarkupFrame BuildGlowMarkupFrame(const GlowMarkupParts& parts) {
  const Text filled_middle = FillStrength(parts.middle_template, parts.strength);
  const Text colour = ToText(parts.colour);
  Text table_opening = JoinTexts(parts.head_template, colour, filled_middle);
  if (parts.form == MarkupForm::kClassic) return {std::move(table_opening), parts.tail_template};
  ModernOpeningCache for_this_build;  // where the caller keeps none
  ModernOpeningCache& openings = parts.openings == nullptr ? for_this_build : *parts.openings;
  return {JoinTexts(openings.OpeningFor(table_opening.view()), table_opening),
          JoinTexts(parts.tail_template, glow::kModernClosing)};
}

Text BuildGlowMarkup(const GlowMarkupParts& parts) {
  // The frame is a few hundred bytes; the input is converted straight into the markup's block.
  const GlowMarkupFrame frame = BuildGlowMarkupFrame(parts);
  return ConvertBetween(frame.before.view(), parts.input.view(), frame.after.view());
}

}  // namespace vorlanta
