// SPDX-License-Identifier: MIT
#pragma once
// Reading the preview from the web engine: what the page shows, as the engine has it.

#include <QString>
#include <QWebEnginePage>

#include "core/text.h"
#include "preview/guarded_page.h"

namespace vorlanta::testing {

// The page the view shows now (it is made anew when its process dies).
GuardedPage* Page();

// Once the view has no load under way, puts the text into the code box, clicks the preview
// button and waits until the page is loaded. False when it did not finish loading.
bool ShowInPreview(const Text& code);

// Runs the script in the glow script's world of the current page and returns its result as text;
// empty when it gives no answer.
QString RunInPage(const QString& script);
// The same in another page.
QString RunInPage(QWebEnginePage* page, const QString& script);

}  // namespace vorlanta::testing
