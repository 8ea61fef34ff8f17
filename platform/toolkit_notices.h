// SPDX-License-Identifier: MIT
#pragma once
// Notices that the toolkit prints on the terminal although all is well.

namespace vorlanta::platform {

// From here on the toolkit's notice that XDG_RUNTIME_DIR is not set (as under su, or in a
// container) is not printed: the toolkit then makes and checks a folder of its own in /tmp,
// which is all the program needs of it. Its warnings about that folder (owned by another user,
// open to others) and every other message still come through, as before.
void HoldBackRuntimeFolderNotice();

// From here on the toolkit's messages about the clipboard (qt.qpa.clipboard) are not printed:
// called as the program ends, when the program hands the clipboard on itself.
void HoldBackClipboardNotices();

// From here on the toolkit's notice that it cannot make an OpenGL context is not printed either:
// for a process that turned OpenGL off itself (QT_XCB_GL_INTEGRATION=none), where the web
// engine's library still asks for one as the toolkit starts.
void HoldBackNoOpenGlNotice();

}  // namespace vorlanta::platform
