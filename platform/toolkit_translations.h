// SPDX-License-Identifier: MIT
#pragma once
// The toolkit's own texts in the window's language: the edit boxes' context menus, the colour
// dialog, the buttons of the message boxes. The window's texts are Chinese whatever the desktop's
// language, and so are these.

namespace vorlanta::platform {

// Installs the toolkit's Simplified Chinese translations (Debian's qt6-translations-l10n) in the
// application object, which must exist. Without them the toolkit keeps its English texts.
void LoadToolkitTranslations();

}  // namespace vorlanta::platform
