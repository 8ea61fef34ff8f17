// SPDX-License-Identifier: MIT
#pragma once
// How the routines reach the controls of Vorlanta's window.
#include <cstdint>
#include <utility>

#include "forms/property_access.h"
#include "window_ids.h"

namespace vorlanta {

// The main window's controls, the whole property.
template <ControlKind Kind>
std::int32_t ReadInteger(ControlIdOf<Kind> control, PropertyOf<Kind> property) {
  return AsInteger(ReadProperty(kMainWindow, control, property, property::kWholeProperty));
}
// An edit box's content.
inline Text ReadText(ControlIdOf<ControlKind::EditBox> box) {
  return AsText(ReadProperty(kMainWindow, box, property::kContent, property::kWholeProperty));
}
inline void WriteText(ControlIdOf<ControlKind::EditBox> box, Text text) {
  WriteProperty(kMainWindow, box.id, property::kContent.number, property::kWholeProperty,
                PropertyValue(std::move(text)));
}

}  // namespace vorlanta
