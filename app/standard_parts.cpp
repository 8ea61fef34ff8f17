/*
 * Fills a ProgramParts with two lookup tables, one from control kind to the function that makes
 * it, one from routine name to the function that runs; no other field is set here.
 */
#include "standard_parts.h"

#include "colour_picker.h"
#include "markup_form_choice.h"
#include "regenerate_code.h"
#include "routine_names.h"
#include "simple_controls.h"
#include "window_commands.h"

namespace vorlanta {

ProgramParts StandardParts() {
  ProgramParts parts;
  parts.kinds = {
      {ControlKind::EditBox, &MakeEditBoxOfThisWindow},   {ControlKind::Button, &MakeButton},
      {ControlKind::CheckBox, &MakeCheckBox}, {ControlKind::Label, &MakeLabel},
      {ControlKind::GroupBox, &MakeGroupBox}, {ControlKind::ColourPicker, &MakeColourPicker}};
  // The window definition binds by these names, so both sides must spell them alike. The constants
  // are string_views, which don't convert to std::string implicitly.
  parts.routines = {{std::string(routine::kRegenerateCode), &RegenerateCode},
                    {std::string(routine::kRegenerateOnStrength), &RegenerateOnStrengthChanged},
                    {std::string(routine::kRegenerateOnColour), &RegenerateOnColourChanged},
                    {std::string(routine::kClearInput), &ClearInput},
                    {std::string(routine::kCopyCode), &CopyCode},
                    {std::string(routine::kOpenHomePage), &OpenHomePage}};
  return parts;
}

}  // namespace vorlanta
