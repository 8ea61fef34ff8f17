// SPDX-License-Identifier: MIT
#pragma once
// A document layout for plain text that lays out only what is asked for: the lines in view, the
// lines up to the caret and one beyond it, the lines a click lands on. A paragraph of a million
// characters shows its first lines without the rest being shaped; the height of what is not laid
// out yet is estimated from its length, and corrected as it gets laid out.
//
// Lines wrap at the last break opportunity that fits, and anywhere in a word wider than the line.
// The toolkit's own word wrap looks for the end of a word before it tries to break inside it, so
// a run without break opportunities costs its whole length on every line; here each line costs
// its own length only.

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <QTextCursor>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class QTextBlock;
class QTextLayout;
class QTextLine;

namespace vorlanta::platform {

class PlainTextLayout : public QAbstractTextDocumentLayout {
  Q_OBJECT
 public:
  explicit PlainTextLayout(QTextDocument* document);

  // Where the caret is, so that its line and the next are laid out before anyone looks for them.
  void setCaretPosition(std::function<int()> caret) { caret_ = std::move(caret); }
  // Where a caret is drawn whether it blinks on now or not (-1: none); see NarrowMultiLineEdit.
  void setSteadyCaret(std::function<int()> caret) { steady_caret_ = std::move(caret); }
  // Called first on every change of the document's text, before the document tells anyone else.
  void setChangeHandler(std::function<void()> changed) { changed_ = std::move(changed); }
  // Lays out the whole paragraph that holds `position` (before moving up into it, say).
  void layOutParagraphAt(int position);

  // A paragraph of more than half a million characters is drawn from pieces even with the caret in
  // it: its own layout, which the toolkit's caret reads, would hold all of it shaped, about 32
  // bytes a character. The toolkit then finds no line there, so the box asks here where the caret
  // is and where it goes up or down.
  [[nodiscard]] bool leavesCaretToPieces(int position) const;
  // Where the caret at `position` stands, in the document's coordinates.
  [[nodiscard]] QRectF caretRect(int position) const;
  // Where the caret at `position` lands one line up or down, keeping to `x`, or `page` pixels
  // further; -1 where the toolkit's own move is right (no paragraph drawn from pieces on the way).
  [[nodiscard]] int lineMove(int position, bool up, qreal x, qreal page = 0) const;
  // The same for a move along the text (a character or a word either way, a line's start or
  // end) that stays within a paragraph drawn from pieces; -1 elsewhere.
  [[nodiscard]] int moveInPieces(int position, QTextCursor::MoveOperation operation) const;
  // Tells the document's new size now rather than from the event loop, so that a scroll to what
  // was just laid out finds the room for it.
  void settleSize();

  void draw(QPainter* painter, const PaintContext& context) override;
  [[nodiscard]] int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
  [[nodiscard]] int pageCount() const override { return 1; }
  [[nodiscard]] QSizeF documentSize() const override;
  [[nodiscard]] QRectF frameBoundingRect(QTextFrame* frame) const override;
  [[nodiscard]] QRectF blockBoundingRect(const QTextBlock& block) const override;

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

 private:
  // One text laid out line by line, on demand: a paragraph's own layout, or a piece of one.
  struct Run {
    QTextLayout* layout = nullptr;
    std::unique_ptr<QTextLayout> owned;  // a piece's layout
    QString text;                        // what the layout holds
    int start = 0;                       // where it begins in its paragraph
    qreal top = 0;                       // where it begins in its paragraph, in pixels
    qreal laid_bottom = 0;               // below its top: the bottom of its last line laid out
    int laid_end = 0;                    // after its start: the end of its last line laid out
    bool started = false;
    bool complete = false;
  };
  // What is known of one paragraph; the index is the block's number.
  struct Paragraph {
    qreal height = 0;  // exact once complete, partly estimated before
    qreal laid_bottom = 0;
    int laid_end = 0;
    bool complete = false;
    // A paragraph too long to be laid out whole on a keystroke is drawn and hit from pieces of
    // its text, laid out one after the other, until the caret needs its own layout (moving the
    // caret reads it); from then on it is drawn from that.
    bool pieced = false;
    // Where its pieces begin: 0, or a place where a line may begin far into a paragraph that stays
    // in pieces, when the caret was wanted there (after a paste at the end of millions of
    // characters): the part before is not laid out, and its height is estimated.
    int origin = 0;
    qreal origin_top = 0;
    Run own;
    std::vector<Run> pieces;
  };

  void ResetAll() const;
  // After a change at `offset` of a paragraph drawn from pieces, the pieces whose text lies wholly
  // before it stay as they are laid out; the rest go. False where none can stay.
  bool KeepPiecesBefore(const QTextBlock& block, int offset);
  void Sync() const;
  [[nodiscard]] qreal Width() const;
  [[nodiscard]] qreal Margin() const;
  // The font's average line: what the estimates go by.
  void Measure() const;
  [[nodiscard]] qreal EstimatedHeight(int characters) const;
  void Refresh(Paragraph& paragraph, const QTextBlock& block) const;
  // Lays out lines until the laid part reaches `bottom` and goes one line past `position`
  // (both relative to the paragraph), or until the run reaches `limit`.
  void LayOutRun(Run& run, qreal bottom, int position, int limit) const;
  void LayOutPieces(const QTextBlock& block, Paragraph& paragraph, qreal bottom,
                    int position) const;
  // A complete piece out of use gives back its layout, which holds the shaped text: a paragraph of
  // millions of characters would otherwise keep all of it shaped, piece by piece. Its place and
  // extent stay, and the same lines are laid out again when it is drawn or hit.
  static void Release(Run& piece);
  void Restore(const QTextBlock& block, Run& piece) const;
  // The paragraph's own layout, as far as the caret or `bottom` need it.
  void LayOutOwn(const QTextBlock& block, Paragraph& paragraph, qreal bottom, int position) const;
  // What is drawn, as far as `bottom` and `position` need it, and from `top` on (all relative to
  // the paragraph).
  void LayOut(const QTextBlock& block, int number, qreal bottom, int position,
              qreal top = std::numeric_limits<qreal>::max()) const;
  // Where a paragraph that stays in pieces is to be laid out from for `position` and `top`: from a
  // little before the caret where it stands far beyond what is laid out, and from its start again
  // where something before its origin is wanted.
  void PlaceOrigin(const QTextBlock& block, Paragraph& paragraph, int position, qreal top) const;
  // A pieced paragraph from now on drawn from its own layout.
  void UseOwnLayout(const QTextBlock& block, int number) const;
  static std::vector<Run*> Shown(Paragraph& paragraph);
  // The run that draws the caret at `position` of the paragraph, laid out as far as it.
  Run* CaretRun(const QTextBlock& block, int position) const;
  // The first piece whose text reaches `position`, for a word that began in a piece before the
  // caret's (a piece's text runs on past its last line); `run` where there is none.
  Run& FirstPieceReaching(const QTextBlock& block, Run& run, int position) const;
  void NoteLaidOut(const QTextBlock& block, int number, qreal before) const;
  void WrapLine(QTextLine& line, const QString& text) const;
  [[nodiscard]] qreal TopOf(int number) const;
  [[nodiscard]] int NumberAt(qreal y) const;
  void NoteSizeChange() const;

  std::function<int()> caret_;
  std::function<int()> steady_caret_;
  std::function<void()> changed_;
  mutable std::vector<Paragraph> paragraphs_;
  mutable std::vector<qreal> tops_;  // tops_[n]: top of paragraph n; valid below tops_valid_
  mutable std::size_t tops_valid_ = 0;
  mutable qreal characters_per_line_ = 1;
  mutable qreal line_height_ = 1;
  mutable bool size_pending_ = false;
  mutable QSizeF last_size_;
};

}  // namespace vorlanta::platform
