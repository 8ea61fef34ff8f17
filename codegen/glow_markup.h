// SPDX-License-Identifier: MIT
#pragma once
// The glow markup: the head template, the colour's decimal text, the middle template with the
// strength in place of every "1", the converted input and the tail template, joined as they are.
// Its modern form wraps that markup in an element whose text-shadow draws the filter's halo, which
// today's browsers show and the filter alone they do not.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text.h"

namespace vorlanta {

enum class MarkupForm {
  kClassic,  // the glow filter alone: shown by old browsers and by the preview
  kModern,   // the same markup inside a block that carries the halo as a text-shadow
};

// The modern form's opening tag, kept from one build to the next by whoever owns it (the window's
// code box does): while the user types, the colour and the strength, and so the table's opening
// tag, stay as they were, and reading the halo from that tag costs more than a short text's whole
// build.
class ModernOpeningCache {
 public:
  // The opening for this table tag: the one kept when the tag is the last call's, else the one
  // read from it, which is kept in its place.
  const std::string& OpeningFor(std::string_view table_opening);

 private:
  std::string table_opening_;
  std::string opening_;  // empty until the first call
};

struct GlowMarkupParts {
  const Text& input;
  const Text& middle_template;
  const Text& strength;
  std::int32_t colour;
  const Text& head_template;
  const Text& tail_template;
  MarkupForm form = MarkupForm::kClassic;
  // Where the modern form's opening is kept between builds; without one it is read every time.
  ModernOpeningCache* openings = nullptr;
};

// Line breaks (CR LF only) become "</P>", then every space becomes "&nbsp;".
Text ConvertInput(const Text& input);

// Every "1" of the template becomes the strength text, which is not scanned again.
Text FillStrength(const Text& middle_template, const Text& strength);

Text BuildGlowMarkup(const GlowMarkupParts& parts);

// What stands before and after the converted input in the markup of these parts (their input is
// not looked at): the markup is `before`, the converted input, then `after`.
struct GlowMarkupFrame {
  Text before;
  Text after;
};
GlowMarkupFrame BuildGlowMarkupFrame(const GlowMarkupParts& parts);

}  // namespace vorlanta
