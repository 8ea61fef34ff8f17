// SPDX-License-Identifier: MIT
#include "colour_dialog.h"

#include <QColorDialog>

namespace vorlanta::platform {
namespace {

// The one chooser that ChooseColour consults and SetColourChooserForTesting overwrites; it starts
// empty, which selects the dialog.
ColourChooser& Replacement() {
  static ColourChooser chooser;
  return chooser;
}

}  // namespace

std::optional<QColor> ChooseColour(const QColor& initial, QWidget* parent) {
  if (Replacement()) return Replacement()(initial, parent);
  const QColor chosen = QColorDialog::getColor(initial, parent);
  // QColorDialog gives back an invalid colour on cancel, which becomes nullopt here.
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

void SetColourChooserForTesting(ColourChooser chooser) { Replacement() = std::move(chooser); }

}  // namespace vorlanta::platform
