// SPDX-License-Identifier: MIT
#pragma once
// The system clipboard.

#include "core/text.h"

namespace vorlanta::platform {

// Replaces everything the clipboard held by the text, as plain text only, in the form plain text
// has on this platform: each CR LF line break becomes one LF (a CR or LF alone stays). The
// clipboard of this platform cannot be held open by another program, so the result is
// true once the text has been handed over, false only when there is no clipboard at all.
bool SetClipboardText(const Text& text);

}  // namespace vorlanta::platform
