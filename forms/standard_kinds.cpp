// SPDX-License-Identifier: MIT
#include "standard_kinds.h"

#include "colour_picker.h"
#include "edit_box_control.h"
#include "simple_controls.h"

namespace vorlanta {

// Pairs six control kinds with plain function pointers to their makers. The table is built afresh
// and returned by value on each call.
ControlKinds StandardKinds() {
  return {{ControlKind::EditBox, &MakeEditBox},   {ControlKind::Button, &MakeButton},
          {ControlKind::CheckBox, &MakeCheckBox}, {ControlKind::Label, &MakeLabel},
          {ControlKind::GroupBox, &MakeGroupBox}, {ControlKind::ColourPicker, &MakeColourPicker}};
}

}  // namespace vorlanta
