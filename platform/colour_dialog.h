// SPDX-License-Identifier: MIT
#pragma once
// The system's colour dialog.

#include <QColor>
#include <functional>
#include <optional>

class QWidget;

namespace vorlanta::platform {

// Asks for any colour, starting at `initial`; nothing when the user cancels.
using ColourChooser = std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;

std::optional<QColor> ChooseColour(const QColor& initial, QWidget* parent);

// Test seam: `chooser` answers in place of the modal dialog; an empty one brings the dialog back.
void SetColourChooserForTesting(ColourChooser chooser);

}  // namespace vorlanta::platform
