// SPDX-License-Identifier: MIT
#include "vorlanta_parts.h"

#include "code_box.h"
#include "forms/standard_kinds.h"
#include "main_window_data.h"
#include "program_globals.h"
#include "regenerate_code.h"
#include "routine_names.h"
#include "window_commands.h"
#include "window_ids.h"

namespace vorlanta {

ProgramParts VorlantaParts() {
  ProgramParts parts;
  // Calling VorlantaParts builds no window template; that waits until this function is called.
  // push_back takes the temporary as an rvalue, where a braced list would copy it.
  parts.windows = [] {
    std::vector<WindowTemplate> windows;
    windows.push_back(BuildMainWindowTemplate());
    return windows;
  };
  parts.start_window = kMainWindow;
  parts.kinds = StandardKinds();
  // Must follow the line above, which replaces the whole table and would drop this entry.
  parts.kinds[ControlKind::EditBox] = &MakeEditBoxOfThisWindow;
  // kShowPreview and kShowPreviewOnCreated get no entry here; the benchmark's loader passes the
  // result through AddPreviewParts before PrepareProgram.
  parts.routines = {{std::string(routine::kRegenerateCode), &RegenerateCode},
                    {std::string(routine::kRegenerateOnStrength), &RegenerateOnStrengthChanged},
                    {std::string(routine::kRegenerateOnColour), &RegenerateOnColourChanged},
                    {std::string(routine::kClearInput), &ClearInput},
                    {std::string(routine::kCopyCode), &CopyCode},
                    {std::string(routine::kOpenHomePage), &OpenHomePage}};
  parts.roles = &ControlRole;
  parts.init_globals = &InitGlobals;
  parts.end_routine = &AtProgramEnd;
  return parts;
}

}  // namespace vorlanta
