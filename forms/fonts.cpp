#include "fonts.h"

#include <QApplication>

#include "platform/toolkit_text.h"

namespace vorlanta {

QFont MakeFont(const FontSpec& wanted) {
  if (wanted.family.empty()) return QApplication::font();
  QFont font;
  font.setFamilies({platform::ToToolkitText(wanted.family), QStringLiteral("SimSun"),
                    QStringLiteral("NSimSun"), QStringLiteral("Noto Serif CJK SC"),
                    QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
  font.setStyleHint(QFont::Serif);
  if (wanted.pixel_height > 0) font.setPixelSize(wanted.pixel_height);
  font.setWeight(static_cast<QFont::Weight>(wanted.weight));
  font.setItalic(wanted.italic);
  font.setUnderline(wanted.underline);
  font.setStrikeOut(wanted.strike_out);
  return font;
}

}  // namespace vorlanta
