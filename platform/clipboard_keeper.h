// SPDX-License-Identifier: MIT
#pragma once
// The copied code outlives the program. When the program ends while its text is on the
// clipboard, a clipboard manager, where one runs, takes it over through the freedesktop
// handover that the toolkit makes as it closes (SAVE_TARGETS to the CLIPBOARD_MANAGER owner).
// Where none runs, a small keeper process (xclip) takes the text and serves it until another
// program takes the clipboard, and then ends.

namespace vorlanta::platform {

// Called once, as the program ends and while its connection to the X server is still open.
void KeepClipboardAfterExit();

}  // namespace vorlanta::platform
