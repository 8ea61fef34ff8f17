/*
 * Turns a font description into a toolkit font with Chinese families to fall back on; a
 * description without a family gives the application's font, whatever its other fields say.
 */
#include "fonts.h"

#include <QApplication>

#include "platform/toolkit_text.h"

namespace vorlanta {

QFont MakeFont(const FontSpec& spec) {
  if (spec.family.empty()) return QApplication::font();
  QFont font;
  font.setFamilies({platform::ToToolkitText(spec.family), QStringLiteral("SimSun"),
                    QStringLiteral("NSimSun"), QStringLiteral("Noto Serif CJK SC"),
                    QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
  font.setStyleHint(QFont::Serif);
  // Qt refuses a pixel size of 0 or less, so the default size stays then.
  if (spec.pixel_height > 0) font.setPixelSize(spec.pixel_height);
  font.setWeight(static_cast<QFont::Weight>(spec.weight));
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strike_out);
  return font;
}

}  // namespace vorlanta
