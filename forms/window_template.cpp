// SPDX-License-Identifier: MIT
#include "window_template.h"

namespace vorlanta {

// Searches the records in order, the window's own included; the first match wins.
const ControlRecord* WindowTemplate::Find(ControlId control) const {
  for (const ControlRecord& record : records) {
    if (record.id == control) return &record;
  }
  return nullptr;
}

}  // namespace vorlanta
