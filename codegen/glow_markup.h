#pragma once
// The glow markup: the head template, the colour's decimal text, the middle template with the
// strength in place of every "1", the converted input and the tail template, joined as they are.

#include <cstdint>

#include "core/text.h"

namespace vorlanta {

struct GlowMarkupParts {
  const Text& input;
  const Text& middle_template;
  const Text& strength;
  std::int32_t colour;
  const Text& head_template;
  const Text& tail_template;
};

// Line breaks (CR LF only) become "</P>", then every space becomes "&nbsp;".
Text ConvertInput(const Text& input);

// Every "1" of the template becomes the strength text, which is not scanned again.
Text FillStrength(const Text& middle_template, const Text& strength);

Text BuildGlowMarkup(const GlowMarkupParts& parts);

}  // namespace vorlanta
