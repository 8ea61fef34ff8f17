// SPDX-License-Identifier: MIT
#pragma once
// How routines reach the controls: by window id, control id, property number and member index.

#include "ids.h"
#include "property_value.h"

namespace vorlanta {

// `member` picks one member of a property made of several; every property here is whole, and
// every caller passes kWholeProperty.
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

}  // namespace vorlanta
