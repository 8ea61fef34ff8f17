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

// The forms the routines use: the main window and the whole property.
inline Text ReadText(ControlId control, int property = property::kContent) {
  return AsText(ReadProperty(kMainWindow, control, property, property::kWholeProperty));
}
inline std::int32_t ReadInteger(ControlId control, int property) {
  return AsInteger(ReadProperty(kMainWindow, control, property, property::kWholeProperty));
}
inline void WriteText(ControlId control, Text text, int property = property::kContent) {
  WriteProperty(kMainWindow, control, property, property::kWholeProperty, std::move(text));
}

}  // namespace vorlanta
