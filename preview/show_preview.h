// SPDX-License-Identifier: MIT
#pragma once

#include "page_place.h"

namespace vorlanta {

// Writes the code box's bytes to the page file and sends the HTML view to it. The page goes
// beside the executable, or into the user's own folder where it cannot (see PagePlace).
void ShowPreview();

// The window's Created routine: it only shows the preview.
void ShowPreviewOnCreated();

}  // namespace vorlanta
