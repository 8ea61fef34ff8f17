#include "glow_markup.h"

#include <string>
#include <utility>

#include "core/replace_subtext.h"
#include "core/text_operations.h"
#include "glow_halo.h"
#include "glow_reading.h"
#include "glow_templates.h"

namespace vorlanta {

Text ConvertInput(const Text& input) {
  static const Text line_break("\r\n");
  static const Text paragraph_end("</P>");
  static const Text space(" ");
  static const Text non_breaking_space("&nbsp;");
  const Text with_paragraphs = ReplaceAll(input, line_break, paragraph_end);
  return ReplaceAll(with_paragraphs, space, non_breaking_space);
}

Text FillStrength(const Text& middle_template, const Text& strength) {
  static const Text placeholder("1");
  return ReplaceAll(middle_template, placeholder, strength);
}

namespace {

// The modern form's opening tag, with the halo of the glow that the opening table tag carries;
// a plain block when the table carries none that can be read.
std::string ModernOpening(std::string_view table_opening) {
  const auto style = glow::FirstStyleAttribute(table_opening);
  const auto reading = style ? glow::ReadGlowFilter(*style) : std::nullopt;
  if (!reading) return std::string(glow::kModernPlainOpening);
  return std::string(glow::kModernOpening) +
         glow::TextShadowValue(reading->strength, reading->colour) +
         std::string(glow::kModernOpeningEnd);
}

}  // namespace

GlowMarkupFrame BuildGlowMarkupFrame(const GlowMarkupParts& parts) {
  const Text filled_middle = FillStrength(parts.middle_template, parts.strength);
  const Text colour = ToText(parts.colour);
  Text table_opening = JoinTexts(parts.head_template, colour, filled_middle);
  if (parts.form == MarkupForm::kClassic) return {std::move(table_opening), parts.tail_template};
  return {JoinTexts(ModernOpening(table_opening.view()), table_opening),
          JoinTexts(parts.tail_template, glow::kModernClosing)};
}

Text BuildGlowMarkup(const GlowMarkupParts& parts) {
  const Text converted = ConvertInput(parts.input);
  if (parts.form == MarkupForm::kClassic) {
    // The routine's own steps, in its order: one join of the five pieces.
    const Text filled_middle = FillStrength(parts.middle_template, parts.strength);
    const Text colour = ToText(parts.colour);
    return JoinTexts(parts.head_template, colour, filled_middle, converted, parts.tail_template);
  }
  const GlowMarkupFrame frame = BuildGlowMarkupFrame(parts);
  return JoinTexts(frame.before, converted, frame.after);
}

}  // namespace vorlanta
