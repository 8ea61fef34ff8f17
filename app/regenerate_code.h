// SPDX-License-Identifier: MIT
#pragma once

namespace vorlanta {

// Rebuilds the code box from the input, the strength, the colour and the three templates, then,
// when the auto-preview box is ticked, shows the new code in the preview.
void RegenerateCode();

// The strength box's and the colour picker's routines: they rebuild the code as RegenerateCode
// does, the auto-preview included.
void RegenerateOnStrengthChanged();
void RegenerateOnColourChanged();

}  // namespace vorlanta
