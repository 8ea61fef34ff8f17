#include "glow_markup.h"

#include "core/replace_subtext.h"
#include "core/text_operations.h"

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

Text BuildGlowMarkup(const GlowMarkupParts& parts) {
  const Text converted = ConvertInput(parts.input);
  const Text filled_middle = FillStrength(parts.middle_template, parts.strength);
  const Text colour = ToText(parts.colour);
  return JoinTexts(parts.head_template, colour, filled_middle, converted, parts.tail_template);
}

}  // namespace vorlanta
