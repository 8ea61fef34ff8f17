// SPDX-License-Identifier: MIT
#include "property_access.h"

#include "routine_access.h"

namespace vorlanta {
// Finds the control afresh on each call and leaves the property number to its own Read or Write; a
// write to an unknown control is dropped.
PropertyValue ReadProperty(WindowId window, ControlId control, int property, int /*member*/) {
  const Control* found = FindControl(window, control);
  return found == nullptr ? PropertyValue{} : found->Read(property);
}

void WriteProperty(WindowId window, ControlId control, int property, int /*member*/,
                   const PropertyValue& value) {
  if (Control* found = FindControl(window, control)) found->Write(property, value);
}

}  // namespace vorlanta
