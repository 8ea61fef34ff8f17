// SPDX-License-Identifier: MIT
#include "regenerate_code.h"

#include "code_box.h"
#include "codegen/glow_markup.h"
#include "forms/routine_access.h"
#include "routine_names.h"
#include "window_properties.h"

namespace vorlanta {
namespace {

// The same steps as the preview button, run inline once the code box holds the new code.
void RunAutoPreview() {
  if (ReadInteger(ids::选择框1, property::kTicked) == 0) return;
  RunRoutine(routine::kShowPreview);
}

}  // namespace

// The pieces are read from their controls in the routine's own order (the input, the middle
// template, the strength, the colour, the head and the tail template); the one markup builder
// then converts and joins them, in the form chosen in the code box's context menu (the classic
// one where the box offers no choice), with the opening that the box keeps for the modern one.
void RegenerateCode() {
  const Text input = ReadText(ids::编辑框1);
  const Text middle = ReadText(ids::编辑框3);
  const Text strength = ReadText(ids::编辑框5);
  const std::int32_t colour = ReadInteger(ids::颜色选择器1, property::kCurrentColour);
  const Text head = ReadText(ids::编辑框2);
  const Text tail = ReadText(ids::编辑框4);
  CodeBoxControl* const code_box = FindControlAs<CodeBoxControl>(kMainWindow, ids::编辑框6);
  WriteText(ids::编辑框6,
            BuildGlowMarkup({.input = input,
                             .middle_template = middle,
                             .strength = strength,
                             .colour = colour,
                             .head_template = head,
                             .tail_template = tail,
                             .form = code_box == nullptr ? MarkupForm::kClassic : code_box->form(),
                             .openings = code_box == nullptr ? nullptr : &code_box->openings()}));
  RunAutoPreview();
}

void RegenerateOnStrengthChanged() { RegenerateCode(); }

void RegenerateOnColourChanged() { RegenerateCode(); }

}  // namespace vorlanta
