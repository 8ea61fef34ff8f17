// SPDX-License-Identifier: MIT
#pragma once
// The copied code outlives the program. When the program ends while its text is on the
// clipboard, a small keeper process takes the text and serves it until another program copies,
// and then ends: wl-copy in a Wayland session (also where the window runs through XWayland: the
// Wayland clipboard is the one the session's programs share), xclip on an X server. An X
// clipboard manager (the CLIPBOARD_MANAGER owner) keeps it instead only when it says, within a
// short time, that it has saved it (the freedesktop handover, SAVE_TARGETS): an owner that does
// not answer, or keeps nothing, is not taken at its word. Nothing is said on the terminal, and the
// end waits for no keeper or manager longer than a few seconds.

namespace vorlanta::platform {

// How long the end waits for a clipboard manager to say that it has saved the text.
inline constexpr int kManagerAnswerMs = 750;
// How long it waits for a keeper to read the text and to take the clipboard.
inline constexpr int kKeeperTakeOverMs = 3000;

// Called once, as the program ends, while the toolkit and its connection to the display still
// run, and before the toolkit closes.
void KeepClipboardAfterExit();

}  // namespace vorlanta::platform
