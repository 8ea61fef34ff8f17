// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>

#include "platform/toolkit_text.h"

namespace vorlanta {
namespace {

// Builds fonts sized in pixels, so that text keeps to layouts measured in pixels, and shrinks a
// font to suit a caption.
constexpr int kDefaultGuiPixelHeight = 12;  // a 9-point font on a 96-dpi screen
constexpr int kSmallestCaptionPixels = 6;

bool Fits(const QFont& font, const QString& caption, QSize room) {
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(caption) <= room.width() && metrics.height() <= room.height();
}

}  // namespace

QFont DefaultGuiFont() {
  QFont font = QApplication::font();
  font.setFamilies(font.families().isEmpty() ? QStringList{font.family()} : font.families());
  font.setPixelSize(kDefaultGuiPixelHeight);
  return font;
}

QFont MakeFont(const FontSpec& wanted) {
  // Without a family the other fields, such as weight and height, are ignored.
  if (wanted.family.empty()) return DefaultGuiFont();
  QFont font;
  font.setFamilies({platform::ToToolkitText(wanted.family), QStringLiteral("SimSun"),
                    QStringLiteral("NSimSun"), QStringLiteral("Noto Serif CJK SC"),
                    QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
  font.setStyleHint(QFont::Serif);
  // Qt takes only positive pixel sizes; otherwise the font keeps its default size.
  if (wanted.pixel_height > 0) font.setPixelSize(wanted.pixel_height);
  font.setWeight(static_cast<QFont::Weight>(wanted.weight));
  font.setItalic(wanted.italic);
  font.setUnderline(wanted.underline);
  font.setStrikeOut(wanted.strike_out);
  return font;
}

QFont FittingFont(QFont font, const QString& caption, QSize room) {
  // QFontInfo gives pixels even for a font set in points, where QFont itself would answer -1.
  int pixels = QFontInfo(font).pixelSize();
  // From 8 pixels it tries 7, then 6, and returns 6 even if the caption is still too large; a font
  // already that small comes back unchanged.
  while (!Fits(font, caption, room) && pixels > kSmallestCaptionPixels) {
    font.setPixelSize(--pixels);
  }
  return font;
}

}  // namespace vorlanta
