// SPDX-License-Identifier: MIT
// Prints where each control of Vorlanta's window sits, as the window definition that the program
// loads gives it: one line a control, its role, then its left, top, width and height in the
// window's client area. The end-to-end harness clicks the controls at these places, so they are
// kept in one place, the definition.
#include <cstdio>
#include <string>

#include "app/main_window_data.h"
#include "app/window_ids.h"

int main() {
  using namespace vorlanta;
  const WindowTemplate definition = BuildMainWindowTemplate();
  for (const ControlRecord& record : definition.records) {
    if (record.kind == ControlKind::Window) continue;
    // A control inside another one is placed in its container, not in the client area.
    if (record.container != 0) {
      std::fprintf(stderr, "%s sits inside another control; its place is not the window's\n",
                   ControlName(record.id).c_str());
      return 1;
    }
    const Place& place = record.place;
    std::printf("%s %d %d %d %d\n", std::string(ControlRole(record.id)).c_str(), place.left,
                place.top, place.width, place.height);
  }
  return 0;
}
