// SPDX-License-Identifier: MIT
#include "narrow_edit.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/narrow_codec.h"
#include "narrow_change.h"
#include "plain_text_layout.h"
#include "text_room.h"
#include "toolkit_text.h"

namespace vorlanta::platform {

void HideSelectionWhileUnfocused(QWidget* box) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Inactive, QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Inactive, QPalette::Text));
  box->setPalette(palette);
}

NarrowMultiLineEdit::NarrowMultiLineEdit(QWidget* parent)
    : QTextEdit(parent), layout_(new PlainTextLayout(document())) {
  setAcceptRichText(false);
  setTabChangesFocus(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SkipShaping();
  layout_->setCaretPosition([this] { return writing_ ? -1 : textCursor().position(); });
  layout_->setSteadyCaret(
      [this] { return hasFocus() && CaretInPieces() ? textCursor().position() : -1; });
  for (QObject* child : children()) {
    if (child->inherits("QWidgetTextControl")) text_control_ = child;
  }
  if (text_control_ != nullptr) text_control_->installEventFilter(this);
  document()->setDocumentLayout(layout_);
  // Any change, the user's or a write, drops the narrow text held (a write then holds its own),
  // before the box tells anyone of the change.
  layout_->setChangeHandler([this] {
    held_.reset();
    shows_written_ = false;
    ++changes_;
  });
}

Text NarrowMultiLineEdit::narrowText() const {
  // The raw text, as its plain-text reading would turn a no-break space into a plain space, which
  // the markup would then show as a break point.
  if (!held_) held_ = FromEditorText(document()->toRawText());
  return *held_;
}

void NarrowMultiLineEdit::setNarrowText(Text text) {
  if (!PatchTo(text)) WriteWhole(text);
  held_ = std::move(text);
  shows_written_ = true;
}

namespace {

// The line breaks of a narrow text, at most: every LF.
std::size_t LineFeeds(std::string_view narrow) {
  return static_cast<std::size_t>(std::count(narrow.begin(), narrow.end(), '\n'));
}

}  // namespace

// A keystroke in a large input changes the markup in one place: the rest of a text of tens of
// millions of characters need not be converted and put in again. Small texts, texts that are
// mostly new and texts that lose most of what they held are written whole. The caret must stand at
// the start already, where a write leaves it: moved there in a paragraph of millions of characters,
// the toolkit would lay out all of it first; and a change at the very start would move it on.
bool NarrowMultiLineEdit::PatchTo(const Text& text) {
  constexpr std::size_t kPatchedFrom = std::size_t{64} * 1024;
  if (!held_ || !shows_written_ || held_->size() < kPatchedFrom) return false;
  if (textCursor().position() != 0 || textCursor().hasSelection()) return false;
  const std::string_view old_text = held_->view();
  const std::string_view new_text = text.view();
  const NarrowChange change = FindNarrowChange(old_text, new_text);
  const std::size_t put_in = change.new_end - change.start;
  if (change.start == 0 || put_in > new_text.size() / 2) return false;
  // A change that takes out more than the new text holds is written whole: that costs less than
  // the new text's size, and the toolkit's document then lets go of the old text's buffer, which
  // a removal in place keeps (twice the bytes of a large code, long after it is gone).
  if (change.old_end - change.start > new_text.size()) return false;
  // Where the change starts in the text shown, counted from its nearer end.
  const std::size_t shown = static_cast<std::size_t>(document()->characterCount() - 1);
  const std::size_t taken_out =
      ToolkitLength(old_text.substr(change.start, change.old_end - change.start));
  // Only the shorter of the parts before and after the change is counted.
  const bool from_start = change.start <= old_text.size() - change.old_end;
  const std::size_t counted = ToolkitLength(from_start ? old_text.substr(0, change.start)
                                                       : old_text.substr(change.old_end));
  if (counted + taken_out > shown) return false;  // the box holds some other text: written whole
  const std::size_t start = from_start ? counted : shown - counted - taken_out;
  const std::string_view put = new_text.substr(change.start, put_in);
  MakeRoomForText(put.size(), LineFeeds(put), TextArrival::kWritten);
  const QString added = ToEditorText(put);

  // As for a whole new text: no undoing, the view at the top.
  writing_ = true;
  QTextDocument* document = this->document();
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  QTextCursor edit(document);
  edit.beginEditBlock();
  edit.setPosition(static_cast<int>(start));
  edit.setPosition(static_cast<int>(start + taken_out), QTextCursor::KeepAnchor);
  if (added.isEmpty()) {
    edit.removeSelectedText();
  } else {
    edit.insertText(added);
  }
  edit.endEditBlock();
  document->setUndoRedoEnabled(undo);
  writing_ = false;
  verticalScrollBar()->setValue(0);
  return true;
}

void NarrowMultiLineEdit::WriteWhole(const Text& text) {
  // The caret goes to the start while the box holds one character only, and the new text goes in
  // after that character, which then goes. Moved to the start once the text is in, the caret
  // would have the toolkit lay out the whole of its paragraph to find its line: seconds for a
  // paragraph of tens of millions of characters. No line needs laying out for it either way.
  // What the box held before cannot be undone, as after any new text.
  MakeRoomForText(text.size(), LineFeeds(text.view()), TextArrival::kWritten);
  writing_ = true;
  QTextDocument* document = this->document();
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  document->setPlainText(QStringLiteral(" "));
  setTextCursor(QTextCursor(document));
  // In one edit, where a cursor that moves does not look for its line.
  QTextCursor edit(document);
  edit.beginEditBlock();
  edit.setPosition(1);
  edit.insertText(ToEditorText(text));
  edit.setPosition(0);
  edit.setPosition(1, QTextCursor::KeepAnchor);
  edit.removeSelectedText();
  edit.endEditBlock();
  document->setUndoRedoEnabled(undo);
  writing_ = false;
  verticalScrollBar()->setValue(0);  // to the caret, without asking its line of a long paragraph
}

bool NarrowMultiLineEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText();
}

void NarrowMultiLineEdit::insertFromMimeData(const QMimeData* source) {
  if (!canInsertFromMimeData(source)) return;
  const QString pasted = source->text();
  MakeRoomForText(static_cast<std::size_t>(pasted.size()),
                  static_cast<std::size_t>(pasted.count(u'\n')), TextArrival::kPasted);
  // One change, undone in one step. The box's own caret moves on past what goes in at it.
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.insertText(FromForeignText(pasted));
  cursor.endEditBlock();
  if (layout_->leavesCaretToPieces(cursor.position())) {
    AfterEditInPieces();
    return;
  }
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

bool NarrowMultiLineEdit::CaretInPieces() const {
  return layout_->leavesCaretToPieces(textCursor().position());
}

// The toolkit's caret blinks from a timer of its text control, and every blink asks where the
// caret's line is: in a paragraph drawn from pieces, that has the toolkit work out the script of
// every character of the paragraph, over a second at tens of millions of characters, after every
// change. There the blinks are left out, and the layout draws the caret lit while the box has the
// focus.
bool NarrowMultiLineEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == text_control_ && event->type() == QEvent::Timer &&
      IsCaretBlink(*static_cast<QTimerEvent*>(event)) && CaretInPieces()) {
    return true;
  }
  return QTextEdit::eventFilter(watched, event);
}

// The control's timers are its caret's blink and the one that tells a third click: the blink is
// the one that runs at half the caret's flash time.
bool NarrowMultiLineEdit::IsCaretBlink(const QTimerEvent& event) const {
  const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr) return false;
  const int blink = QGuiApplication::styleHints()->cursorFlashTime() / 2;
  for (const QAbstractEventDispatcher::TimerInfo& timer :
       dispatcher->registeredTimers(text_control_)) {
    if (timer.timerId == event.timerId()) return timer.interval == blink;
  }
  return false;
}

void NarrowMultiLineEdit::changeEvent(QEvent* event) {
  QTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) SkipShaping();
}

void NarrowMultiLineEdit::keyPressEvent(QKeyEvent* event) {
  // Moving up from a paragraph's first line lands on the last line of the one before, which a
  // long paragraph may not have laid out yet.
  if (event->key() == Qt::Key_Up && !layout_->leavesCaretToPieces(textCursor().position())) {
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const QTextLine line = block.layout()->lineForTextPosition(cursor.positionInBlock());
    if (block.previous().isValid() && (!line.isValid() || line.lineNumber() == 0)) {
      layout_->layOutParagraphAt(block.previous().position());
    }
  }
  if (EditHere(*event) || MoveLineAcrossPieces(*event) || MoveInPieces(*event)) return;
  QTextEdit::keyPressEvent(event);
  ShowCaretInPieces();
}

// The toolkit looks for the caret's line after every edit it makes from a key (its cursor's
// horizontal place, the scroll to the caret). In a paragraph drawn from pieces its own layout
// finds none, and then works out the script of every character of the paragraph: over a second
// a key at tens of millions of characters. Here the edit goes in through a cursor of the box's
// own, in an edit block, which leaves the caret's place to the layout's pieces; the box's caret
// moves along with the text.
bool NarrowMultiLineEdit::EditHere(const QKeyEvent& event) {
  if (isReadOnly()) return false;
  if (event.matches(QKeySequence::Paste)) {
    paste();  // as the toolkit pastes, without its scroll to the caret's line afterwards
    return true;
  }
  QTextCursor cursor = textCursor();
  const int position = cursor.position();
  if (!layout_->leavesCaretToPieces(position)) return false;
  const QString typed = event.text();
  const bool plain =
      (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
  EditKind kind = EditKind::kNone;
  if (plain && !typed.isEmpty() && typed.front().isPrint()) {
    kind = EditKind::kTyped;
  } else if (event.key() == Qt::Key_Backspace && (event.modifiers() & ~Qt::ShiftModifier) == 0) {
    kind = EditKind::kErased;
  } else if (event.matches(QKeySequence::Delete)) {
    kind = EditKind::kDeleted;
  } else {
    return false;
  }
  const bool joins = kind == last_edit_.kind && position == last_edit_.position &&
                     changes_ == last_edit_.changes && !cursor.hasSelection();
  if (joins) {
    cursor.joinPreviousEditBlock();
  } else {
    cursor.beginEditBlock();
  }
  switch (kind) {
    case EditKind::kTyped: cursor.insertText(typed); break;
    case EditKind::kErased: cursor.deletePreviousChar(); break;
    default: cursor.deleteChar(); break;
  }
  cursor.endEditBlock();
  last_edit_ = {kind, cursor.position(), changes_};
  AfterEditInPieces();
  return true;
}

void NarrowMultiLineEdit::AfterEditInPieces() {
  ShowCaretInPieces();
  viewport()->update();
  updateMicroFocus();
}

// What an input method commits moves the caret as typing does.
void NarrowMultiLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  QTextEdit::inputMethodEvent(event);
  ShowCaretInPieces();
}

// A click, a drag or a double click in the text.
bool NarrowMultiLineEdit::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const int before = verticalScrollBar()->value();
      const bool handled = QTextEdit::viewportEvent(event);
      KeepViewInPieces(before);
      return handled;
    }
    default: return QTextEdit::viewportEvent(event);
  }
}

void NarrowMultiLineEdit::KeepViewInPieces(int before) {
  if (!layout_->leavesCaretToPieces(textCursor().position())) return;
  verticalScrollBar()->setValue(before);
  ShowCaretInPieces();
}

// The input method's candidates go beside the caret, also where the toolkit cannot find its line.
QVariant NarrowMultiLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  const bool rectangle = query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle;
  const int position =
      query == Qt::ImAnchorRectangle ? textCursor().anchor() : textCursor().position();
  if (!rectangle || !layout_->leavesCaretToPieces(position)) {
    return QTextEdit::inputMethodQuery(query);
  }
  const QRectF caret = layout_->caretRect(position).translated(-horizontalScrollBar()->value(),
                                                               -verticalScrollBar()->value());
  return caret.translated(viewport()->pos()).toAlignedRect();
}

bool NarrowMultiLineEdit::MoveLineAcrossPieces(const QKeyEvent& event) {
  const bool page = event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown;
  const bool up = event.key() == Qt::Key_Up || event.key() == Qt::Key_PageUp;
  if ((!page && !up && event.key() != Qt::Key_Down) ||
      (event.modifiers() & ~Qt::ShiftModifier) != 0) {
    return false;
  }
  QTextCursor cursor = textCursor();
  if (page && !layout_->leavesCaretToPieces(cursor.position())) return false;
  if (cursor.position() != line_move_end_) {
    line_move_x_ = layout_->caretRect(cursor.position()).left();
  }
  // A page's move goes a view's height less a line, as the toolkit's own does.
  const qreal distance = page ? std::max(0, viewport()->height() - fontMetrics().height()) : 0;
  const int target = layout_->lineMove(cursor.position(), up, line_move_x_, distance);
  if (target < 0) return false;
  line_move_end_ = target;
  cursor.setPosition(target, event.modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor
                                                                   : QTextCursor::MoveAnchor);
  setTextCursor(cursor);
  ShowCaretInPieces();
  return true;
}

bool NarrowMultiLineEdit::MoveInPieces(const QKeyEvent& event) {
  struct KeyMove {
    QKeySequence::StandardKey key;
    QTextCursor::MoveOperation move;
    QTextCursor::MoveMode mode;
  };
  static constexpr KeyMove kMoves[] = {
      {QKeySequence::MoveToPreviousChar, QTextCursor::Left, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToNextChar, QTextCursor::Right, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToNextWord, QTextCursor::WordRight, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, QTextCursor::MoveAnchor},
      {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, QTextCursor::MoveAnchor},
      {QKeySequence::SelectPreviousChar, QTextCursor::Left, QTextCursor::KeepAnchor},
      {QKeySequence::SelectNextChar, QTextCursor::Right, QTextCursor::KeepAnchor},
      {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, QTextCursor::KeepAnchor},
      {QKeySequence::SelectNextWord, QTextCursor::WordRight, QTextCursor::KeepAnchor},
      {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, QTextCursor::KeepAnchor},
      {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, QTextCursor::KeepAnchor},
  };
  for (const KeyMove& move : kMoves) {
    if (!event.matches(move.key)) continue;
    QTextCursor cursor = textCursor();
    // Without a selection to give up, the caret moves from where it stands.
    if (move.mode == QTextCursor::MoveAnchor && cursor.hasSelection()) return false;
    const int target = layout_->moveInPieces(cursor.position(), move.move);
    if (target < 0) return false;
    cursor.setPosition(target, move.mode);
    setTextCursor(cursor);
    ShowCaretInPieces();
    return true;
  }
  return false;
}

void NarrowMultiLineEdit::ShowCaretInPieces() {
  const int position = textCursor().position();
  if (!layout_->leavesCaretToPieces(position)) return;
  const QRectF caret = layout_->caretRect(position);
  layout_->settleSize();
  QScrollBar* bar = verticalScrollBar();
  // On the first or the last line, the margin beyond it comes into view too.
  const qreal margin = document()->documentMargin();
  const qreal end = document()->documentLayout()->documentSize().height();
  const int top = caret.top() <= margin ? 0 : static_cast<int>(std::floor(caret.top()));
  const int bottom =
      static_cast<int>(std::ceil(caret.bottom() + margin >= end ? end : caret.bottom()));
  const int height = viewport()->height();
  if (top < bar->value()) {
    bar->setValue(top);
  } else if (bottom > bar->value() + height) {
    bar->setValue(bottom - height);
  }
}

namespace {

std::size_t NarrowBytes(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return narrow::FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))
      .size();
}

// The edit that turned `before` into `after`, whose caret now stands at `caret`: what it kept at
// the start and at the end, in characters. What follows the caret was there before the edit.
std::pair<qsizetype, qsizetype> KeptEnds(const QString& after, const QString& before,
                                         qsizetype caret) {
  const qsizetype tail = std::clamp<qsizetype>(after.size() - caret, 0, before.size());
  const qsizetype most = std::min(caret, before.size() - tail);
  qsizetype head = 0;
  while (head < most && after[head] == before[head]) ++head;
  return {head, tail};
}

}  // namespace

// An edit that would go past the limit keeps as much of what it put in as fits, from its start,
// the way a box limited in length takes the first characters of a paste; a write of the
// program's own is never cut.
QValidator::State NarrowByteLimit::validate(QString& input, int& position) const {
  if (NarrowBytes(input) <= limit_) return Acceptable;
  const auto* box = qobject_cast<const NarrowLineEdit*>(parent());
  if (box == nullptr || box->writing()) return Invalid;
  const QString& before = box->acceptedText();
  const auto [head, tail] = KeptEnds(input, before, position);
  const QString start = input.left(head);
  const QString end = input.right(tail);
  const QString added = input.mid(head, input.size() - head - tail);
  QString taken;
  for (qsizetype at = 0; at < added.size();) {
    const qsizetype length = added[at].isHighSurrogate() && at + 1 < added.size() ? 2 : 1;
    const QString more = taken + added.mid(at, length);
    if (NarrowBytes(start + more + end) > limit_) break;
    taken = more;
    at += length;
  }
  if (taken.isEmpty()) return Invalid;  // nothing fits: the edit is undone, and changes nothing
  input = start + taken + end;
  position = static_cast<int>(head + taken.size());
  return Acceptable;
}

NarrowLineEdit::NarrowLineEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this](const QString& now) { accepted_ = now; });
}

Text NarrowLineEdit::narrowText() const { return FromEditorText(text()); }

void NarrowLineEdit::setNarrowText(const Text& text) {
  writing_ = true;
  setText(ToEditorText(text));
  writing_ = false;
  accepted_ = this->text();
  setCursorPosition(0);
}

void NarrowLineEdit::setNarrowByteLimit(std::size_t limit) {
  setValidator(limit == 0 ? nullptr : new NarrowByteLimit(limit, this));
}

}  // namespace vorlanta::platform
