#include "narrow_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "plain_text_layout.h"
#include "core/narrow_codec.h"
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

NarrowMultiLineEdit::NarrowMultiLineEdit(QWidget* parent)
    : QTextEdit(parent), layout_(new PlainTextLayout(document())) {
  setAcceptRichText(false);
  setTabChangesFocus(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SkipShaping();
  layout_->setCaretPosition([this] { return writing_ ? -1 : textCursor().position(); });
  document()->setDocumentLayout(layout_);
  // Any change, the user's or a write, drops the narrow text held (a write then holds its own),
  // before the box tells anyone of the change.
  layout_->setChangeHandler([this] { held_.reset(); });
  HideInactiveSelection(this);
}

Text NarrowMultiLineEdit::narrowText() const {
  if (!held_) held_ = FromToolkitText(document()->toPlainText());
  return *held_;
}

void NarrowMultiLineEdit::setNarrowText(const Text& text) {
  // The new text goes in before the caret, which moves to its end on the way; no line needs
  // laying out for it there.
  writing_ = true;
  document()->setPlainText(ToToolkitText(text));
  setTextCursor(QTextCursor(document()));
  writing_ = false;
  verticalScrollBar()->setValue(0);  // to the caret, without asking its line of a long paragraph
  held_ = text;
}

bool NarrowMultiLineEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText();
}

void NarrowMultiLineEdit::insertFromMimeData(const QMimeData* source) {
  if (!canInsertFromMimeData(source)) return;
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();  // one change, undone in one step
  cursor.insertText(FromForeignText(source->text()));
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
}

QMimeData* NarrowMultiLineEdit::createMimeDataFromSelection() const {
  auto* copied = new QMimeData;
  copied->setText(ToForeignText(textCursor().selectedText()));
  return copied;
}

void NarrowMultiLineEdit::SkipShaping() {
  QFont font = document()->defaultFont();
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  document()->setDefaultFont(font);
}

void NarrowMultiLineEdit::changeEvent(QEvent* event) {
  QTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) SkipShaping();
}

void NarrowMultiLineEdit::keyPressEvent(QKeyEvent* event) {
  // Moving up from a paragraph's first line lands on the last line of the one before, which a
  // long paragraph may not have laid out yet.
  if (event->key() == Qt::Key_Up) {
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const QTextLine line = block.layout()->lineForTextPosition(cursor.positionInBlock());
    if (block.previous().isValid() && (!line.isValid() || line.lineNumber() == 0)) {
      layout_->layOutParagraphAt(block.previous().position());
    }
  }
  QTextEdit::keyPressEvent(event);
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
