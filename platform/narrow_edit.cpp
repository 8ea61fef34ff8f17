#include "narrow_edit.h"

#include <QTextCursor>

#include "platform/narrow_codec.h"
#include "toolkit_text.h"

namespace vorlanta::platform {
namespace {

// The selection shows only while the box has the focus.
void HideInactiveSelection(QWidget* box) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Inactive, QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Inactive, QPalette::Text));
  box->setPalette(palette);
}

}  // namespace

NarrowMultiLineEdit::NarrowMultiLineEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  HideInactiveSelection(this);
}

Text NarrowMultiLineEdit::narrowText() const { return FromToolkitText(toPlainText()); }

void NarrowMultiLineEdit::setNarrowText(const Text& text) {
  setPlainText(ToToolkitText(text));
  moveCursor(QTextCursor::Start);
}

QValidator::State NarrowByteLimit::validate(QString& input, int& /*position*/) const {
  const QByteArray utf8 = input.toUtf8();
  const std::size_t bytes =
      narrow::FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))
          .size();
  return bytes <= limit_ ? Acceptable : Invalid;
}

NarrowLineEdit::NarrowLineEdit(QWidget* parent) : QLineEdit(parent) { HideInactiveSelection(this); }

Text NarrowLineEdit::narrowText() const { return FromToolkitText(text()); }

void NarrowLineEdit::setNarrowText(const Text& text) {
  setText(ToToolkitText(text));
  setCursorPosition(0);
}

void NarrowLineEdit::setNarrowByteLimit(std::size_t limit) {
  setValidator(limit == 0 ? nullptr : new NarrowByteLimit(limit, this));
}

}  // namespace vorlanta::platform
