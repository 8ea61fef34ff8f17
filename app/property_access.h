#pragma once
// How routines reach the controls: by window id, control id, property number and member index.

#include "ids.h"
#include "property_value.h"

namespace vorlanta {

// A text comes back as a new copy; an unknown window or control yields nothing.
PropertyValue ReadProperty(WindowId window, ControlId control, int property, int member);

// The control applies the value at once. Writing an edit box's content raises its TextChanged
// once, after the write, and the bound routine runs before this returns.
void WriteProperty(WindowId window, ControlId control, int property, int member,
                   const PropertyValue& value);

// A kind's own property of a control of that kind; another pairing does not compile.
template <ControlKind Kind>
PropertyValue ReadProperty(WindowId window, ControlIdOf<Kind> control, PropertyOf<Kind> property,
                           int member) {
  return ReadProperty(window, control.id, property.number, member);
}
template <ControlKind Kind>
void WriteProperty(WindowId window, ControlIdOf<Kind> control, PropertyOf<Kind> property,
                   int member, const PropertyValue& value) {
  WriteProperty(window, control.id, property.number, member, value);
}

// The forms the routines use: the main window and the whole property.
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
