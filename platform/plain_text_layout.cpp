// SPDX-License-Identifier: MIT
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
// Paragraphs longer than this are drawn from pieces of about kPiece characters: laying out the
// first line of a text costs a pass over all of it.
constexpr int kPiecedParagraph = 128 * 1024;
// A piece ends at the first line end at or past this many characters, so pieces differ a little in
// length: with 41 characters to a line, 799 lines reach 32759 and the 800th ends the piece at
// 32800.
constexpr int kPiece = 32 * 1024;
// Paragraphs longer than this stay in pieces with the caret in them: their own layout would be laid
// out and shaped again as far as the caret on every keystroke (250 ms at the end of 1 MB), where
// the pieces before the change stay as they are.
constexpr int kOwnLayoutMost = 512 * 1024;

bool StaysPieced(const QTextBlock& block) { return block.length() - 1 > kOwnLayoutMost; }
// Where the caret is wanted further than this beyond what is laid out of a paragraph that stays
// in pieces, the paragraph is laid out from this much before it instead, the part before it left
// out: laying out tens of millions of characters from the start takes seconds.
constexpr int kFarAhead = 512 * 1024;
constexpr int kOriginBefore = 4 * kPiece;
// A piece holds this much text past its last line's start, so that its lines break as they would
// in the whole paragraph.
constexpr int kPieceTail = 4096;
// The characters looked at past a line's end to tell whether a line may end there.
constexpr int kBreakContext = 4;

// `length` characters of the block's text from `from` on, as far as it goes, one by one: its
// text(), and each fragment's, would copy all of it, tens of megabytes in a paragraph drawn from
// pieces.
QString TextOf(const QTextBlock& block, int from, int length) {
  from = std::max(0, from);
  const int end = std::min(block.length() - 1, from + std::max(0, length));
  QString text;
  if (end <= from) return text;
  text.resize(end - from);
  const QTextDocument* document = block.document();
  const int start = block.position();
  for (int at = from; at < end; ++at) text[at - from] = document->characterAt(start + at);
  return text;
}

// Counts what a reader takes for characters, not UTF-16 units: a letter with a combining accent
// counts as one. An empty range gives 0.
int GraphemesIn(const QString& text, int from, int to) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
  int count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

// The last break opportunity after `from` and before `end`, or -1 when the line has none.
// `end` itself may be one; then -2.
int LastBreak(const QString& text, int from, int end) {
  // The window reaches a few characters past `end`, because whether a line may break there depends
  // on what follows. Positions in the finder count from `from`.
  const int window = static_cast<int>(std::min<qsizetype>(text.size(), end + kBreakContext)) - from;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.constData() + from, window);
  finder.setPosition(end - from);
  if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) return -2;
  // In "aaa bbb ccc" with `from` 0 and `end` 9, the break before "ccc" gives 8. A result of 0 is
  // the line's own start, which would leave an empty line, so it counts as no break.
  const auto previous = static_cast<int>(finder.toPreviousBoundary());
  return previous > 0 ? from + previous : -1;
}

// Records that have shrunk to a small part of what they once held give the rest back: those of a
// text of hundreds of thousands of lines would otherwise stay long after the text has gone.
template <typename Record>
void GiveBackSurplus(std::vector<Record>& records) {
  constexpr std::size_t kKeptAnyway = 4096;
  if (records.capacity() > kKeptAnyway && records.capacity() / 4 > records.size()) {
    records.shrink_to_fit();
  }
}

}  // namespace

PlainTextLayout::PlainTextLayout(QTextDocument* document) : QAbstractTextDocumentLayout(document) {}

qreal PlainTextLayout::Margin() const { return document()->documentMargin(); }

// The width lines are wrapped to: a page of 300 with margins of 4 leaves 292. At least 1 is left
// however narrow the page is.
qreal PlainTextLayout::Width() const {
  const qreal page = document()->pageSize().width();
  if (page <= 0) return kNoWrapWidth;
  return std::max<qreal>(1, page - 2 * Margin());
}

// Sets what the estimates are made from, so it has to run again before them when the font or the
// page width has changed. At least one character per line keeps the estimate from dividing by
// zero.
void PlainTextLayout::Measure() const {
  const QFontMetricsF metrics(document()->defaultFont());
  characters_per_line_ = std::max<qreal>(1, std::floor(Width() / metrics.averageCharWidth()));
  line_height_ = metrics.height();
}

// Guesses a height from the number of characters alone, without shaping any text. At 41 characters
// to a line, 82 characters count as two lines, and an empty paragraph still counts as one.
qreal PlainTextLayout::EstimatedHeight(int characters) const {
  return std::max<qreal>(1, std::ceil(characters / characters_per_line_)) * line_height_;
}

void PlainTextLayout::Refresh(Paragraph& paragraph, const QTextBlock& block) const {
  const int length = block.length() - 1;
  if (paragraph.complete) {
    paragraph.height = paragraph.laid_bottom;
  } else if (paragraph.laid_end > 0) {
    const int rest = length - paragraph.laid_end;
    paragraph.height = paragraph.laid_bottom + (rest > 0 ? EstimatedHeight(rest) : 0);
  } else {
    paragraph.height = EstimatedHeight(length);
  }
}

void PlainTextLayout::ResetAll() const {
  const QTextDocument* doc = document();
  Measure();
  paragraphs_.clear();
  paragraphs_.resize(static_cast<std::size_t>(doc->blockCount()));
  GiveBackSurplus(paragraphs_);
  std::size_t number = 0;
  for (QTextBlock block = doc->begin(); block.isValid() && number < paragraphs_.size();
       block = block.next(), ++number) {
    Refresh(paragraphs_[number], block);
  }
  tops_valid_ = 0;
}

// Paragraphs are found by block number, so there must be one entry for each block before any is
// read. The public readers call this first.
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
  } else if (first == last && old_last == first &&
             KeepPiecesBefore(first_block, from - first_block.position())) {
    tops_valid_ = std::min(tops_valid_, static_cast<std::size_t>(first) + 1);
  } else {
    Measure();
    // The changed paragraphs start afresh. A block that kept its place may hold the lines of
    // its old text, which must go before anyone reads them; a new block holds none.
    std::vector<bool> was_started;
    for (int n = first; n <= old_last; ++n) {
      was_started.push_back(paragraphs_[static_cast<std::size_t>(n)].own.started);
    }
    const auto at = paragraphs_.begin() + first;
    paragraphs_.erase(at, paragraphs_.begin() + old_last + 1);
    std::vector<Paragraph> fresh(static_cast<std::size_t>(last - first + 1));
    paragraphs_.insert(paragraphs_.begin() + first, std::make_move_iterator(fresh.begin()),
                       std::make_move_iterator(fresh.end()));
    GiveBackSurplus(paragraphs_);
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

bool PlainTextLayout::KeepPiecesBefore(const QTextBlock& block, int offset) {
  Paragraph& paragraph = paragraphs_[static_cast<std::size_t>(block.blockNumber())];
  if (!paragraph.pieced || offset < paragraph.origin) return false;
  std::size_t kept = 0;
  while (kept < paragraph.pieces.size() && paragraph.pieces[kept].complete &&
         paragraph.pieces[kept].start + kPiece + kPieceTail <= offset) {
    ++kept;
  }
  if (kept == 0 && paragraph.origin == 0) return false;
  paragraph.pieces.erase(paragraph.pieces.begin() + static_cast<std::ptrdiff_t>(kept),
                         paragraph.pieces.end());
  paragraph.complete = false;
  if (paragraph.pieces.empty()) {  // the next piece begins at the origin again
    paragraph.laid_bottom = paragraph.origin_top;
    paragraph.laid_end = paragraph.origin;
  } else {
    const Run& last = paragraph.pieces.back();
    paragraph.laid_bottom = last.top + last.laid_bottom;
    paragraph.laid_end = last.start + last.laid_end;
  }
  Refresh(paragraph, block);
  return true;
}

// Breaks a line between words, though the layout itself is set to wrap anywhere. The line is first
// filled to the width and then, if that cut a word, shortened to the last place where it may
// break.
void PlainTextLayout::WrapLine(QTextLine& line, const QString& text) const {
  const qreal width = Width();
  line.setLineWidth(width);  // as many characters as fit, in the middle of a word if need be
  if (width >= kNoWrapWidth) return;
  const int start = line.textStart();
  const int end = start + line.textLength();
  // The line takes in the rest of the text, so there is no break to look for.
  if (end >= text.size()) return;
  const int target = LastBreak(text, start, end);
  if (target < 0) return;  // ends where a line may end, or the word is wider than the line
  // The line is shortened by columns, which are not UTF-16 units. If 9 characters of "aaa bbb ccc"
  // fit, the target is 8 and so is the number of columns.
  int columns = GraphemesIn(text, start, target);
  for (int attempt = 0; attempt < 3 && columns > 0; ++attempt) {
    line.setNumColumns(columns, width);
    const int reached = line.textStart() + line.textLength();
    if (reached == target) return;
    columns += reached < target ? 1 : -1;  // a ligature or a tab counts otherwise
  }
  // The corrections may have made the line longer than what fits; it then goes back to the full
  // width, even in the middle of a word.
  if (line.textStart() + line.textLength() > end) line.setLineWidth(width);
}

// Adds lines to a run until they reach `bottom` and pass the line of `position`, or until `limit`
// characters are laid. A later call goes on after the last line. A `position` of -1 asks for no
// caret line, and both positions count from the run's start.
void PlainTextLayout::LayOutRun(Run& run, qreal bottom, int position, int limit) const {
  if (run.complete) return;
  const bool begin = !run.started;
  if (begin) {
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    run.layout->setTextOption(option);
    // Without the cache, ending the layout could drop the shaped text that later calls add lines
    // from.
    run.layout->setCacheEnabled(true);
    run.layout->beginLayout();
    run.started = true;
  }
  // Enough when the laid part reaches `bottom` and, past the caret's line, holds one more, so
  // that the caret can move down into it.
  QTextLayout* layout = run.layout;
  // At least one line is laid even when `bottom` is zero or negative, so the first line can be had
  // by asking for a height of 1.
  const auto enough = [&] {
    if (layout->lineCount() == 0 || run.laid_bottom < bottom) return false;
    if (position < 0) return true;
    if (run.laid_end <= position) return false;
    return layout->lineForTextPosition(position).lineNumber() < layout->lineCount() - 1;
  };
  while (!enough()) {
    // Tested between lines, so the last line may run past the limit but is never cut at it.
    if (run.laid_end >= limit) {
      run.complete = true;
      break;
    }
    QTextLine line = layout->createLine();
    if (!line.isValid()) {
      run.complete = true;
      break;
    }
    // The line's height is known only after it has been filled, so wrapping comes before placing
    // the next line below it.
    WrapLine(line, run.text);
    line.setPosition(QPointF(0, run.laid_bottom));
    run.laid_bottom += line.height();
    run.laid_end = line.textStart() + line.textLength();
  }
  // The layout keeps its shaped text, and later lines continue from the last one.
  if (begin) layout->endLayout();
}

// Lays lines in the block's own layout, the one the toolkit reads for its caret moves. The copy of
// the text serves only to find line breaks and is let go once all lines are laid.
void PlainTextLayout::LayOutOwn(const QTextBlock& block, Paragraph& paragraph, qreal bottom,
                                int position) const {
  Run& own = paragraph.own;
  if (!own.started) {
    own.layout = block.layout();
    if (own.text.isNull()) own.text = block.text();
  }
  LayOutRun(own, bottom, position, std::numeric_limits<int>::max());
  if (own.complete) own.text = QString();
}

void PlainTextLayout::LayOutPieces(const QTextBlock& block, Paragraph& paragraph, qreal bottom,
                                   int position) const {
  const int length = block.length() - 1;
  for (;;) {
    if (paragraph.pieces.empty() || paragraph.pieces.back().complete) {
      if (!paragraph.pieces.empty()) {
        const Run& last = paragraph.pieces.back();
        if (last.start + last.laid_end >= length) break;
      }
      Run piece;
      piece.start = paragraph.origin;
      piece.top = paragraph.origin_top;
      if (!paragraph.pieces.empty()) {
        Run& last = paragraph.pieces.back();
        Release(last);
        piece.start = last.start + last.laid_end;
        piece.top = last.top + last.laid_bottom;
      }
      paragraph.pieces.push_back(std::move(piece));
      Restore(block, paragraph.pieces.back());
    }
    Run& piece = paragraph.pieces.back();
    const bool last_piece = piece.start + piece.text.size() >= length;
    LayOutRun(piece, bottom - piece.top, position < 0 ? -1 : std::max(-1, position - piece.start),
              last_piece ? std::numeric_limits<int>::max() : kPiece);
    if (!piece.complete) break;  // far enough
  }
  const Run& last = paragraph.pieces.back();
  paragraph.laid_bottom = last.top + last.laid_bottom;
  paragraph.laid_end = last.start + last.laid_end;
  paragraph.complete = last.complete && paragraph.laid_end >= length;
}

// Keeps the piece's place, size and extent, from which Restore can lay it again. An incomplete
// piece is left alone, since its next lines continue from its shaped text.
void PlainTextLayout::Release(Run& piece) {
  if (!piece.complete) return;
  piece.layout = nullptr;
  piece.owned.reset();
  piece.text = QString();
}

void PlainTextLayout::Restore(const QTextBlock& block, Run& piece) const {
  if (piece.layout != nullptr) return;
  piece.text = TextOf(block, piece.start, kPiece + kPieceTail);
  piece.owned = std::make_unique<QTextLayout>(piece.text, document()->defaultFont());
  piece.layout = piece.owned.get();
  if (!piece.complete) return;  // a new piece, laid out as far as it is needed
  // The lines it had, again: the same text laid out the same way breaks in the same places.
  const int end = piece.laid_end;
  piece.started = false;
  piece.complete = false;
  piece.laid_bottom = 0;
  piece.laid_end = 0;
  LayOutRun(piece, std::numeric_limits<qreal>::max(), -1, end);
}

void PlainTextLayout::PlaceOrigin(const QTextBlock& block, Paragraph& paragraph, int position,
                                  qreal top) const {
  const bool before = paragraph.origin > 0 && ((position >= 0 && position < paragraph.origin) ||
                                               top < paragraph.origin_top);
  const bool far = position >= 0 && position > paragraph.laid_end + kFarAhead;
  if (!before && !far) return;
  int origin = 0;
  if (far) {
    // Where a line may begin shortly before: after a break opportunity, as a line does.
    origin = position - kOriginBefore;
    const int from = origin - kPieceTail;
    const int opportunity =
        LastBreak(TextOf(block, from, kPieceTail + kBreakContext), 0, kPieceTail);
    if (opportunity >= 0) origin = from + opportunity;
  }
  paragraph.pieces.clear();
  paragraph.origin = origin;
  paragraph.origin_top = origin == 0 ? 0 : EstimatedHeight(origin);
  paragraph.complete = false;
  paragraph.laid_bottom = paragraph.origin_top;
  paragraph.laid_end = origin;
}

void PlainTextLayout::LayOut(const QTextBlock& block, int number, qreal bottom, int position,
                             qreal top) const {
  Paragraph& paragraph = paragraphs_[static_cast<std::size_t>(number)];
  const int length = block.length() - 1;
  const bool in_pieces = length > kPiecedParagraph && paragraph.own.layout == nullptr;
  if (in_pieces && StaysPieced(block)) PlaceOrigin(block, paragraph, position, top);
  if (paragraph.complete) return;
  const qreal before = paragraph.height;
  if (in_pieces) {
    paragraph.pieced = true;
    LayOutPieces(block, paragraph, bottom, position);
  } else {
    if (length <= kShortParagraph) {
      bottom = std::numeric_limits<qreal>::max();
      position = block.length();
    }
    LayOutOwn(block, paragraph, bottom, position);
    paragraph.laid_bottom = paragraph.own.laid_bottom;
    paragraph.laid_end = paragraph.own.laid_end;
    paragraph.complete = paragraph.own.complete;
  }
  NoteLaidOut(block, number, before);
}

// Estimates give way to real heights as lines are laid. Only the tops below this paragraph move,
// so what is above it keeps its place.
void PlainTextLayout::NoteLaidOut(const QTextBlock& block, int number, qreal before) const {
  Paragraph& paragraph = paragraphs_[static_cast<std::size_t>(number)];
  Refresh(paragraph, block);
  if (paragraph.height != before) {
    tops_valid_ = std::min(tops_valid_, static_cast<std::size_t>(number) + 1);
    NoteSizeChange();
  }
}

void PlainTextLayout::UseOwnLayout(const QTextBlock& block, int number) const {
  Paragraph& paragraph = paragraphs_[static_cast<std::size_t>(number)];
  if (!paragraph.pieced) return;
  paragraph.own.layout = block.layout();
  paragraph.own.text = block.text();
  paragraph.pieced = false;
  paragraph.pieces.clear();
  paragraph.complete = false;
  paragraph.laid_bottom = 0;
  paragraph.laid_end = 0;
}

// Lays out the whole paragraph holding `position`, in the block's own layout unless it is too long
// for that.
void PlainTextLayout::layOutParagraphAt(int position) {
  Sync();
  const QTextBlock block = document()->findBlock(position);
  if (!block.isValid()) return;
  const int number = block.blockNumber();
  if (!StaysPieced(block)) UseOwnLayout(block, number);
  LayOut(block, number, std::numeric_limits<qreal>::max(), block.length());
}

// Tops are running sums, worked out as far as asked and kept until a height above them changes.
// With a margin of 4 and heights of 16 and 32 they are 4, 20 and 52; the last, at the number of
// paragraphs, is where the text ends.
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
  // Brings every top up to date, as the binary search below reads them directly.
  static_cast<void>(TopOf(count));
  const auto end = tops_.begin() + count;
  const auto above = std::upper_bound(tops_.begin(), end, y);
  // A point on a top belongs to the paragraph that begins there: with tops 4 and 20, a `y` of 20
  // gives 1. Points above the first or below the last paragraph go to those.
  return std::clamp(static_cast<int>(above - tops_.begin()) - 1, 0, count - 1);
}

// Lines are laid while painting and in const readers, where a resize in the middle would upset the
// caller, so the signal waits for the event loop. Many changes before then make one signal.
void PlainTextLayout::NoteSizeChange() const {
  if (size_pending_) return;
  size_pending_ = true;
  auto* self = const_cast<PlainTextLayout*>(this);
  QMetaObject::invokeMethod(
      self,
      [self] {
        self->size_pending_ = false;
        const QSizeF size = self->documentSize();
        // settleSize or a document change may have reported this size while the call was waiting.
        if (size == self->last_size_) return;
        self->last_size_ = size;
        emit self->documentSizeChanged(size);
      },
      Qt::QueuedConnection);
}

// Reports a new size at once, for callers that cannot wait for the queued signal; that one then
// finds nothing new.
void PlainTextLayout::settleSize() {
  const QSizeF size = documentSize();
  if (size == last_size_) return;
  last_size_ = size;
  emit documentSizeChanged(size);
}

QSizeF PlainTextLayout::documentSize() const {
  Sync();
  const qreal width =
      document()->pageSize().width() > 0 ? document()->pageSize().width() : Width() + 2 * Margin();
  // The sum of heights already begins with the top margin, so only the bottom one is added.
  return {width, TopOf(static_cast<int>(paragraphs_.size())) + Margin()};
}

QRectF PlainTextLayout::frameBoundingRect(QTextFrame* /*frame*/) const {
  return {QPointF(0, 0), documentSize()};
}

// Lays out as little as it can: the caret's line and the one after it, or just the first line. The
// height returned may therefore still be partly an estimate.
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
  Paragraph& paragraph = paragraphs_[static_cast<std::size_t>(number)];
  // Without the caret, a long paragraph is not laid out here at all and answers with the height it
  // has.
  if (block.length() - 1 > kPiecedParagraph) {
    // The own layout, which the caret's movements read, only when the caret is in it; from then
    // on it is drawn too, and the pieces go.
    if (position >= 0) {
      if (!StaysPieced(block)) UseOwnLayout(block, number);
      LayOut(block, number, 1, position);
    }
  } else {
    LayOut(block, number, 1, position);
  }
  return {Margin(), TopOf(number), Width(), paragraph.height};
}

// The runs a paragraph is drawn from, in order. The pointers hold only until pieces are added or
// dropped, so LayOut has to come first.
std::vector<PlainTextLayout::Run*> PlainTextLayout::Shown(Paragraph& paragraph) {
  std::vector<Run*> runs;
  if (paragraph.pieced) {
    for (Run& piece : paragraph.pieces) runs.push_back(&piece);
  } else if (paragraph.own.layout != nullptr) {
    runs.push_back(&paragraph.own);
  }
  return runs;
}

PlainTextLayout::Run* PlainTextLayout::CaretRun(const QTextBlock& block, int position) const {
  const int number = block.blockNumber();
  LayOut(block, number, 1, position);
  Paragraph& paragraph = paragraphs_[static_cast<std::size_t>(number)];
  Run* run = nullptr;
  for (Run* shown : Shown(paragraph)) {
    if (run == nullptr || shown->start <= position) run = shown;
  }
  if (run != nullptr && paragraph.pieced) Restore(block, *run);
  return run;
}

PlainTextLayout::Run& PlainTextLayout::FirstPieceReaching(const QTextBlock& block, Run& run,
                                                          int position) const {
  Paragraph& paragraph = paragraphs_[static_cast<std::size_t>(block.blockNumber())];
  if (!paragraph.pieced) return run;
  const int length = block.length() - 1;
  for (Run& piece : paragraph.pieces) {
    if (piece.start >= run.start) break;
    if (position <= std::min(length, piece.start + kPiece + kPieceTail)) {
      Restore(block, piece);
      return piece;
    }
  }
  return run;
}

bool PlainTextLayout::leavesCaretToPieces(int position) const {
  return StaysPieced(document()->findBlock(position));
}

// The caret's place in document coordinates, laying out as far as it needs. Where there is no line
// to ask, it is a caret of the default line height at the left margin.
QRectF PlainTextLayout::caretRect(int position) const {
  Sync();
  const QTextBlock block = document()->findBlock(position);
  if (!block.isValid()) return {};
  const int in_block = position - block.position();
  const qreal top = TopOf(block.blockNumber());
  const Run* run = CaretRun(block, in_block);
  if (run == nullptr || run->layout->lineCount() == 0) return {Margin(), top, 1, line_height_};
  const QTextLine line = run->layout->lineForTextPosition(in_block - run->start);
  if (!line.isValid()) return {Margin(), top + run->top, 1, line_height_};
  return {Margin() + line.cursorToX(in_block - run->start), top + run->top + line.y(), 1,
          line.height()};
}

// Finds the position a line or a page above or below by hitting a point just past the caret's
// line, at the `x` the caller keeps. It returns -1 where there is no such line or the toolkit can
// make the move itself.
int PlainTextLayout::lineMove(int position, bool up, qreal x, qreal page) const {
  Sync();
  const QTextBlock block = document()->findBlock(position);
  if (!block.isValid()) return -1;
  const QTextBlock beside = up ? block.previous() : block.next();
  // Leaves before anything is laid out when a move by one line touches no paragraph kept in
  // pieces.
  if (!StaysPieced(block) && !(beside.isValid() && StaysPieced(beside)) && page == 0) return -1;
  const QRectF caret = caretRect(position);
  const qreal top = Margin();
  const qreal bottom = documentSize().height() - Margin() - 1;
  // One unit beyond the caret's edge falls in the neighbouring line. With the caret's top at 100
  // and a page of 300, moving up gives -201, which the next line raises to the top margin.
  qreal y = up ? caret.top() - 1 - page : caret.bottom() + 1 + page;
  if (page > 0) y = std::clamp(y, top, bottom);  // a page's move ends on the first or last line
  if (y < top || y > bottom) return -1;          // first or last line
  const QTextBlock target = document()->findBlockByNumber(NumberAt(y));
  // Into or within a paragraph drawn from pieces; anywhere else the toolkit moves by its own lines.
  if (!StaysPieced(target) && !StaysPieced(block)) return -1;
  return hitTest(QPointF(x, y), Qt::FuzzyHit);
}

int PlainTextLayout::moveInPieces(int position, QTextCursor::MoveOperation operation) const {
  Sync();
  const QTextBlock block = document()->findBlock(position);
  if (!block.isValid() || !StaysPieced(block)) return -1;
  const int in_block = position - block.position();
  const int length = block.length() - 1;
  using Move = QTextCursor::MoveOperation;
  const bool back = operation == Move::PreviousCharacter || operation == Move::PreviousWord ||
                    operation == Move::WordLeft || operation == Move::Left;
  const bool along = operation != Move::StartOfLine && operation != Move::EndOfLine;
  if (along && (back ? in_block == 0 : in_block == length)) return -1;  // leaves the paragraph
  // Moving back from a piece's first character reads the piece before it.
  Run* run = CaretRun(block, back && in_block > 0 ? in_block - 1 : in_block);
  if (run == nullptr) return -1;
  const bool word = operation == Move::PreviousWord || operation == Move::WordLeft ||
                    operation == Move::NextWord || operation == Move::WordRight;
  if (back && word) run = &FirstPieceReaching(block, *run, in_block);
  const int in_run = in_block - run->start;
  const QTextLayout& layout = *run->layout;
  int to = -1;
  switch (operation) {
    case Move::PreviousCharacter:
    case Move::Left: to = layout.previousCursorPosition(in_run); break;
    case Move::NextCharacter:
    case Move::Right: to = layout.nextCursorPosition(in_run); break;
    case Move::PreviousWord:
    case Move::WordLeft: to = layout.previousCursorPosition(in_run, QTextLayout::SkipWords); break;
    case Move::NextWord:
    case Move::WordRight: to = layout.nextCursorPosition(in_run, QTextLayout::SkipWords); break;
    case Move::StartOfLine:
    case Move::EndOfLine: {
      const QTextLine line = layout.lineForTextPosition(in_run);
      if (!line.isValid()) return -1;
      to = line.textStart();
      if (operation == Move::EndOfLine) {
        to += line.textLength();
        // A wrapped line ends before the space it broke at, as the toolkit's own move does.
        if (run->start + to < length && to > line.textStart() && run->text[to - 1].isSpace()) --to;
      }
      break;
    }
    default: return -1;
  }
  return block.position() + run->start + std::clamp(to, 0, static_cast<int>(run->text.size()));
}

int PlainTextLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
  Sync();
  const int number = NumberAt(point.y());
  const QTextBlock block = document()->findBlockByNumber(number);
  if (!block.isValid()) return accuracy == Qt::FuzzyHit ? 0 : -1;
  const qreal y = point.y() - TopOf(number);
  LayOut(block, number, y + 1, -1, y);
  Paragraph& paragraph = paragraphs_[static_cast<std::size_t>(number)];
  Run* run = nullptr;
  for (Run* shown : Shown(paragraph)) {
    if (run == nullptr || shown->top <= y) run = shown;
  }
  if (run != nullptr && paragraph.pieced) Restore(block, *run);
  if (run == nullptr || run->layout->lineCount() == 0) {
    return accuracy == Qt::FuzzyHit ? block.position() : -1;
  }
  // The last line that begins at or above the point; lines are in order.
  const QTextLayout* layout = run->layout;
  const qreal in_run = y - run->top;
  int index = 0;
  for (int low = 0, high = layout->lineCount() - 1; low <= high;) {
    const int middle = (low + high) / 2;
    if (layout->lineAt(middle).y() <= in_run) {
      index = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  const QTextLine line = layout->lineAt(index);
  const qreal x = point.x() - Margin();
  if (accuracy == Qt::ExactHit &&
      (y < 0 || in_run > line.y() + line.height() || x < 0 || x > line.naturalTextWidth())) {
    return -1;
  }
  return block.position() + run->start + line.xToCursor(x);
}

void PlainTextLayout::draw(QPainter* painter, const PaintContext& context) {
  Sync();
  const QTextDocument* doc = document();
  const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, 0, kNoWrapWidth, 1e9);
  bool width_ok = false;
  int cursor_width = property("cursorWidth").toInt(&width_ok);
  if (!width_ok) cursor_width = 1;
  painter->setPen(context.palette.color(QPalette::Text));
  int cursor_position = context.cursorPosition;
  if (cursor_position < 0 && steady_caret_) cursor_position = steady_caret_();
  int number = NumberAt(clip.top());
  qreal top = TopOf(number);
  for (QTextBlock block = doc->findBlockByNumber(number); block.isValid() && top <= clip.bottom();
       block = block.next(), ++number) {
    const int start = block.position();
    const int length = block.length();
    const int caret = cursor_position - start;
    const bool has_caret = caret >= 0 && caret < length;
    LayOut(block, number, clip.bottom() - top, has_caret ? caret : -1, clip.top() - top);
    Paragraph& paragraph = paragraphs_[static_cast<std::size_t>(number)];
    const std::vector<Run*> runs = Shown(paragraph);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      Run& run = *runs[i];
      const bool last = i + 1 == runs.size();
      if (top + run.top > clip.bottom() || top + run.top + run.laid_bottom < clip.top()) {
        if (paragraph.pieced && !last) Release(run);
        continue;
      }
      if (paragraph.pieced) Restore(block, run);
      // A piece shows the characters of its lines only; the paragraph ends after the last run.
      const int end = paragraph.pieced && !last ? run.laid_end : length;
      QList<QTextLayout::FormatRange> selections;
      for (const Selection& selection : context.selections) {
        const int from = std::max(0, selection.cursor.selectionStart() - start - run.start);
        const int to = std::min(end, selection.cursor.selectionEnd() - start - run.start);
        if (to > from) {
          QTextLayout::FormatRange range;
          range.start = from;
          range.length = to - from;
          range.format = selection.format;
          selections.append(range);
        }
      }
      const QPointF origin(Margin(), top + run.top);
      run.layout->draw(painter, origin, selections, clip);
      const int in_run = caret - run.start;
      if (has_caret && in_run >= 0 && (in_run < end || last)) {
        run.layout->drawCursor(painter, origin, in_run, cursor_width);
      }
    }
    top += paragraph.height;
  }
}

}  // namespace vorlanta::platform
