// SPDX-License-Identifier: MIT
#pragma once
// The markup that the builder makes from the templates the window starts with: what the builder's
// own cases, the window and the generator are held to.

#include <cstdint>
#include <string>
#include <string_view>

#include "codegen/glow_markup.h"
#include "codegen/glow_templates.h"
#include "core/text.h"

namespace vorlanta::testing {

// `input` and `strength` are narrow texts, as the window's boxes hold them.
inline std::string WindowMarkup(std::string_view input, std::string_view strength,
                                std::int32_t colour, MarkupForm form = MarkupForm::kClassic) {
  const Text in(input);
  const Text s(strength);
  const Text head(glow::kHeadTemplate);
  const Text middle(glow::kMiddleTemplate);
  const Text tail(glow::kTailTemplate);
  return std::string(BuildGlowMarkup({in, middle, s, colour, head, tail, form}).view());
}

}  // namespace vorlanta::testing
