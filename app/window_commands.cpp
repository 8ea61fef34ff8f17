#include "window_commands.h"

#include "core/text_operations.h"
#include "home_page.h"
#include "platform/clipboard.h"
#include "platform/run_command_line.h"
#include "property_access.h"

namespace vorlanta {

void ClearInput() { WriteText(ids::编辑框1, Text()); }

void CopyCode() {
  const Text code = ReadText(ids::编辑框6);
  platform::SetClipboardText(code);  // a failure shows nothing
}

// The command line is fixed by the build: nothing the user types goes into it.
void OpenHomePage() {
  const Text command_line = JoinTexts("explorer ", setting::kHomePage);
  platform::RunCommandLine(command_line, /*wait=*/false);
}

}  // namespace vorlanta
