// SPDX-License-Identifier: MIT
#pragma once

#include "core/text.h"

namespace vorlanta {

// The page file beside the executable: the run directory, the separator and "演示.htm".
Text PreviewPagePath();

// Writes the code box's bytes to the page file and sends the HTML view to it.
void ShowPreview();

// The window's Created routine: it only shows the preview.
void ShowPreviewOnCreated();

}  // namespace vorlanta
