#include "plain_text_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlanta::platform {
namespace {

// A page narrower than nothing (a box not yet shown) does not wrap.
constexpr qreal kNoWrapWidth = 1e7;
// Paragraphs up to this length are laid out whole whenever one of their lines is wanted.
constexpr int kShortParagraph = 4096;
// The characters looked at past a line's end to tell whether a line may end there.
constexpr int kBreakContext = 4;

int GraphemesIn(const QString& text, int from, int to) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
  int count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

// The last break opportunity after `from` and before `end`, or -1 when the line has none.
// `end` itself may be one; then -2.
int LastBreak(const QString& text, int from, int end) {
  const int window = static_cast<int>(std::min<qsizetype>(text.size(), end + kBreakContext)) - from;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.constData() + from, window);
  finder.setPosition(end - from);
  if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) return -2;
  const auto previous = static_cast<int>(finder.toPreviousBoundary());
  return previous > 0 ? from + previous : -1;
}

}  // namespace

PlainTextLayout::PlainTextLayout(QTextDocument* document) : QAbstractTextDocumentLayout(document) {}

qreal PlainTextLayout::Margin() const { return document()->documentMargin(); }

qreal PlainTextLayout::Width() const {
  const qreal page = document()->pageSize().width();
  if (page <= 0) return kNoWrapWidth;
  return std::max<qreal>(1, page - 2 * Margin());
}

void PlainTextLayout::Measure() const {
  const QFontMetricsF metrics(document()->defaultFont());
  characters_per_line_ = std::max<qreal>(1, std::floor(Width() / metrics.averageCharWidth()));
  line_height_ = metrics.height();
}

qreal PlainTextLayout::EstimatedHeight(int characters) const {
  return std::max<qreal>(1, std::ceil(characters / characters_per_line_)) * line_height_;
}

void PlainTextLayout::Refresh(Paragraph& paragraph, const QTextBlock& block) const {
  const int length = block.length() - 1;
  if (paragraph.complete) {
    paragraph.height = paragraph.laid_bottom;
  } else if (paragraph.started) {
    const int rest = length - paragraph.laid_end;
    paragraph.height = paragraph.laid_bottom + (rest > 0 ? EstimatedHeight(rest) : 0);
  } else {
    paragraph.height = EstimatedHeight(length);
  }
}

void PlainTextLayout::ResetAll() const {
  const QTextDocument* doc = document();
  Measure();
  paragraphs_.assign(static_cast<std::size_t>(doc->blockCount()), Paragraph{});
  std::size_t number = 0;
  for (QTextBlock block = doc->begin(); block.isValid() && number < paragraphs_.size();
       block = block.next(), ++number) {
    Refresh(paragraphs_[number], block);
  }
  tops_valid_ = 0;
}

void PlainTextLayout::Sync() const {
  if (paragraphs_.size() != static_cast<std::size_t>(document()->blockCount())) ResetAll();
}

void PlainTextLayout::documentChanged(int from, int /*charsRemoved*/, int charsAdded) {
  if (changed_) changed_();
  const QTextDocument* doc = document();
  const int count = doc->blockCount();
  QTextBlock first_block = doc->findBlock(from);
  if (!first_block.isValid()) first_block = doc->lastBlock();
  QTextBlock last_block = doc->findBlock(from + charsAdded);
  if (!last_block.isValid()) last_block = doc->lastBlock();
  const int first = first_block.blockNumber();
  const int last = last_block.blockNumber();
  const int old_last = last - (count - static_cast<int>(paragraphs_.size()));
  if (paragraphs_.empty() || first < 0 || last < first || old_last < first ||
      old_last >= static_cast<int>(paragraphs_.size())) {
    ResetAll();
  } else {
    Measure();
    // The changed paragraphs start afresh. A block that kept its place may hold the lines of
    // its old text, which must go before anyone reads them; a new block holds none.
    std::vector<bool> was_started;
    for (int n = first; n <= old_last; ++n) {
      was_started.push_back(paragraphs_[static_cast<std::size_t>(n)].started);
    }
    const auto at = paragraphs_.begin() + first;
    paragraphs_.erase(at, paragraphs_.begin() + old_last + 1);
    paragraphs_.insert(paragraphs_.begin() + first, static_cast<std::size_t>(last - first + 1),
                       Paragraph{});
    QTextBlock block = first_block;
    for (int n = first; n <= last && block.isValid(); ++n, block = block.next()) {
      const auto index = static_cast<std::size_t>(n - first);
      if (index < was_started.size() && was_started[index]) block.layout()->clearLayout();
      Refresh(paragraphs_[static_cast<std::size_t>(n)], block);
    }
    tops_valid_ = std::min(tops_valid_, static_cast<std::size_t>(first) + 1);
  }
  emit update();
  const QSizeF size = documentSize();
  if (size != last_size_) {
    last_size_ = size;
    emit documentSizeChanged(size);
  }
}

void PlainTextLayout::WrapLine(QTextLine& line, const QString& text) const {
  const qreal width = Width();
  line.setLineWidth(width);  // as many characters as fit, in the middle of a word if need be
  if (width >= kNoWrapWidth) return;
  const int start = line.textStart();
  const int end = start + line.textLength();
  if (end >= text.size()) return;
  const int target = LastBreak(text, start, end);
  if (target < 0) return;  // ends where a line may end, or the word is wider than the line
  int columns = GraphemesIn(text, start, target);
  for (int attempt = 0; attempt < 3 && columns > 0; ++attempt) {
    line.setNumColumns(columns, width);
    const int reached = line.textStart() + line.textLength();
    if (reached == target) return;
    columns += reached < target ? 1 : -1;  // a ligature or a tab counts otherwise
  }
  if (line.textStart() + line.textLength() > end) line.setLineWidth(width);
}

void PlainTextLayout::LayOut(const QTextBlock& block, int number, qreal bottom,
                             int position) const {
  Paragraph& paragraph = paragraphs_[static_cast<std::size_t>(number)];
  if (paragraph.complete) return;
  if (block.length() - 1 <= kShortParagraph) {
    bottom = std::numeric_limits<qreal>::max();
    position = block.length();
  }
  QTextLayout* layout = block.layout();
  const bool begin = !paragraph.started;
  if (begin) {
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    paragraph = Paragraph{};
    paragraph.started = true;
    paragraph.text = block.text();
  }
  // Enough when the laid part reaches `bottom` and, past the caret's line, holds one more, so
  // that the caret can move down into it.
  const auto enough = [&] {
    if (layout->lineCount() == 0 || paragraph.laid_bottom < bottom) return false;
    if (position < 0) return true;
    if (paragraph.laid_end <= position) return false;
    return layout->lineForTextPosition(position).lineNumber() < layout->lineCount() - 1;
  };
  while (!enough()) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) {
      paragraph.complete = true;
      paragraph.text = QString();
      break;
    }
    WrapLine(line, paragraph.text);
    line.setPosition(QPointF(0, paragraph.laid_bottom));
    paragraph.laid_bottom += line.height();
    paragraph.laid_end = line.textStart() + line.textLength();
  }
  // The layout keeps its shaped text, and later lines continue from the last one.
  if (begin) layout->endLayout();
  const qreal before = paragraph.height;
  Refresh(paragraph, block);
  if (paragraph.height != before) {
    tops_valid_ = std::min(tops_valid_, static_cast<std::size_t>(number) + 1);
    NoteSizeChange();
  }
}

void PlainTextLayout::layOutParagraphAt(int position) {
  Sync();
  const QTextBlock block = document()->findBlock(position);
  if (block.isValid()) {
    LayOut(block, block.blockNumber(), std::numeric_limits<qreal>::max(), block.length());
  }
}

qreal PlainTextLayout::TopOf(int number) const {
  tops_.resize(paragraphs_.size() + 1);
  if (tops_valid_ == 0) {
    tops_[0] = Margin();
    tops_valid_ = 1;
  }
  for (auto n = tops_valid_; n <= static_cast<std::size_t>(number); ++n) {
    tops_[n] = tops_[n - 1] + paragraphs_[n - 1].height;
    tops_valid_ = n + 1;
  }
  return tops_[static_cast<std::size_t>(number)];
}

int PlainTextLayout::NumberAt(qreal y) const {
  const int count = static_cast<int>(paragraphs_.size());
  static_cast<void>(TopOf(count));
  const auto end = tops_.begin() + count;
  const auto above = std::upper_bound(tops_.begin(), end, y);
  return std::clamp(static_cast<int>(above - tops_.begin()) - 1, 0, count - 1);
}

void PlainTextLayout::NoteSizeChange() const {
  if (size_pending_) return;
  size_pending_ = true;
  auto* self = const_cast<PlainTextLayout*>(this);
  QMetaObject::invokeMethod(
      self,
      [self] {
        self->size_pending_ = false;
        const QSizeF size = self->documentSize();
        if (size == self->last_size_) return;
        self->last_size_ = size;
        emit self->documentSizeChanged(size);
      },
      Qt::QueuedConnection);
}

QSizeF PlainTextLayout::documentSize() const {
  Sync();
  const qreal width = document()->pageSize().width() > 0 ? document()->pageSize().width()
                                                         : Width() + 2 * Margin();
  return {width, TopOf(static_cast<int>(paragraphs_.size())) + Margin()};
}

QRectF PlainTextLayout::frameBoundingRect(QTextFrame* /*frame*/) const {
  return {QPointF(0, 0), documentSize()};
}

QRectF PlainTextLayout::blockBoundingRect(const QTextBlock& block) const {
  Sync();
  if (!block.isValid()) return {};
  const int number = block.blockNumber();
  if (number < 0 || number >= static_cast<int>(paragraphs_.size())) return {};
  int position = -1;
  if (caret_) {
    const int relative = caret_() - block.position();
    if (relative >= 0 && relative < block.length()) position = relative;
  }
  LayOut(block, number, 1, position);
  return {Margin(), TopOf(number), Width(), paragraphs_[static_cast<std::size_t>(number)].height};
}

int PlainTextLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
  Sync();
  const int number = NumberAt(point.y());
  const QTextBlock block = document()->findBlockByNumber(number);
  if (!block.isValid()) return accuracy == Qt::FuzzyHit ? 0 : -1;
  const qreal top = TopOf(number);
  const qreal y = point.y() - top;
  LayOut(block, number, y + 1, -1);
  const QTextLayout* layout = block.layout();
  if (layout->lineCount() == 0) return accuracy == Qt::FuzzyHit ? block.position() : -1;
  // The last line that begins at or above the point; lines are in order.
  int index = 0;
  for (int low = 0, high = layout->lineCount() - 1; low <= high;) {
    const int middle = (low + high) / 2;
    if (layout->lineAt(middle).y() <= y) {
      index = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  const QTextLine line = layout->lineAt(index);
  const qreal x = point.x() - Margin();
  if (accuracy == Qt::ExactHit &&
      (y < 0 || y > line.y() + line.height() || x < 0 || x > line.naturalTextWidth())) {
    return -1;
  }
  return block.position() + line.xToCursor(x);
}

void PlainTextLayout::draw(QPainter* painter, const PaintContext& context) {
  Sync();
  const QTextDocument* doc = document();
  const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, 0, kNoWrapWidth, 1e9);
  bool width_ok = false;
  int cursor_width = property("cursorWidth").toInt(&width_ok);
  if (!width_ok) cursor_width = 1;
  painter->setPen(context.palette.color(QPalette::Text));
  int number = NumberAt(clip.top());
  qreal top = TopOf(number);
  for (QTextBlock block = doc->findBlockByNumber(number); block.isValid() && top <= clip.bottom();
       block = block.next(), ++number) {
    const int start = block.position();
    const int length = block.length();
    const int caret = context.cursorPosition - start;
    LayOut(block, number, clip.bottom() - top, caret >= 0 && caret < length ? caret : -1);
    QList<QTextLayout::FormatRange> selections;
    for (const Selection& selection : context.selections) {
      const int from = selection.cursor.selectionStart() - start;
      const int to = selection.cursor.selectionEnd() - start;
      if (from < length && to > 0 && to > from) {
        QTextLayout::FormatRange range;
        range.start = from;
        range.length = to - from;
        range.format = selection.format;
        selections.append(range);
      }
    }
    const QPointF origin(Margin(), top);
    block.layout()->draw(painter, origin, selections, clip);
    if (caret >= 0 && caret < length) {
      block.layout()->drawCursor(painter, origin, caret, cursor_width);
    }
    top += paragraphs_[static_cast<std::size_t>(number)].height;
  }
}

}  // namespace vorlanta::platform
