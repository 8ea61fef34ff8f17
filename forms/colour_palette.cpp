// SPDX-License-Identifier: MIT
#include "colour_palette.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include "colours.h"
#include "palette_colours.h"
#include "platform/colour_dialog.h"
#include "platform/toolkit_text.h"

namespace vorlanta {
namespace {

// Shows a popup grid of colours, with an optional transparent entry above it and an entry for
// other colours below, and emits the choice. An entry is an int: a cell's index from 0 up, or a
// named constant, which must stay negative for the `>= 0` tests to hold. Painting, hit tests and
// tooltips share the geometry of EntryRect. Mouse and keys move one highlight and end in Accept or
// Cancel, where done_ lets only the first call through.
constexpr int kMargin = 4;
constexpr int kCell = 18;
constexpr int kGap = 3;
constexpr int kEntryHeight = 22;

// Rounds up so that a part-filled last row counts: with 8 columns, 17 cells give (17 + 7) / 8 = 3
// rows.
int Rows(int cells) { return (cells + kPaletteColumns - 1) / kPaletteColumns; }

int GridWidth() { return kPaletteColumns * kCell + (kPaletteColumns - 1) * kGap; }

int FindCell(std::uint32_t colour) {
  const auto colours = PaletteColours();
  for (std::size_t i = 0; i < colours.size(); ++i) {
    if (colours[i].value == colour) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

ColourPalette::ColourPalette(std::uint32_t current, bool offers_transparent, QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint),
      current_(current),
      offers_transparent_(offers_transparent),
      highlighted_(0) {
  // close() also deletes the palette, so it has to be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  if (owner != nullptr) setFont(owner->font());  // a popup window inherits no font by itself
  // Without tracking, move events come only while a button is held, and hovering would not move
  // the highlight.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // A current colour that is not in the palette leaves the highlight on cell 0.
  const int found = FindCell(current);
  if (offers_transparent && current == kTransparentColour) {
    highlighted_ = kTransparent;
  } else if (found >= 0) {
    highlighted_ = found;
    last_cell_ = found;
  }
  const QRect other = EntryRect(kOtherColours);
  // QRect::bottom() is the last row inside the rectangle, hence the 1 added before the margin.
  setFixedSize(GridWidth() + 2 * kMargin, other.bottom() + 1 + kMargin);
  // ApplicationDeactivate goes to the application object, not to this widget, so it is caught
  // there.
  qApp->installEventFilter(this);
}

ColourPalette::~ColourPalette() { qApp->removeEventFilter(this); }

int ColourPalette::CellCount() const { return static_cast<int>(PaletteColours().size()); }

// With the transparent entry the grid starts at y = 4 + 22 + 3 = 29, without it at 4. Cells repeat
// every 18 + 3 = 21 pixels, so row 1, column 2 lies at (46, 50) in the first case.
QRect ColourPalette::EntryRect(int entry) const {
  const int grid_top = kMargin + (offers_transparent_ ? kEntryHeight + kGap : 0);
  if (entry == kTransparent) return {kMargin, kMargin, GridWidth(), kEntryHeight};
  if (entry == kOtherColours) {
    const int grid_bottom = grid_top + Rows(CellCount()) * (kCell + kGap);
    return {kMargin, grid_bottom + 1, GridWidth(), kEntryHeight};
  }
  const int row = entry / kPaletteColumns;
  const int column = entry % kPaletteColumns;
  return {kMargin + column * (kCell + kGap), grid_top + row * (kCell + kGap), kCell, kCell};
}

int ColourPalette::EntryAt(const QPoint& point) const {
  for (int cell = 0; cell < CellCount(); ++cell) {
    if (EntryRect(cell).contains(point)) return cell;
  }
  if (EntryRect(kOtherColours).contains(point)) return kOtherColours;
  if (offers_transparent_ && EntryRect(kTransparent).contains(point)) return kTransparent;
  // The margins and the gaps between cells belong to no entry.
  return kNoEntry;
}

// Left and Right go one cell in reading order, Up and Down one row; the entries above and below
// the grid are reached from its first and last cells and rows.
int ColourPalette::Neighbour(int entry, int key) const {
  const int last = CellCount() - 1;
  // With no transparent entry, Left from the first cell and Up from the first row stay where they
  // are.
  const int above_grid = offers_transparent_ ? kTransparent : entry;
  if (entry == kTransparent) {
    return (key == Qt::Key_Right || key == Qt::Key_Down) ? 0 : entry;
  }
  if (entry == kOtherColours) {
    // Goes back to the cell that was highlighted last, not to the end of the grid.
    return (key == Qt::Key_Left || key == Qt::Key_Up) ? last_cell_ : entry;
  }
  switch (key) {
    case Qt::Key_Left: return entry > 0 ? entry - 1 : above_grid;
    case Qt::Key_Right: return entry < last ? entry + 1 : kOtherColours;
    case Qt::Key_Up: return entry >= kPaletteColumns ? entry - kPaletteColumns : above_grid;
    case Qt::Key_Down:
      // With 8 columns and 20 cells, Down from cell 12 finds 20 > 19 and leaves the grid, although
      // a shorter row lies below.
      return entry + kPaletteColumns <= last ? entry + kPaletteColumns : kOtherColours;
    default: return entry;
  }
}

void ColourPalette::Highlight(int entry) {
  if (entry == highlighted_) return;
  highlighted_ = entry;
  if (entry >= 0) last_cell_ = entry;
  update();
}

void ColourPalette::PopUpBelow(const QWidget* anchor) {
  QPoint corner = anchor->mapToGlobal(QPoint(0, anchor->height()));
  const QScreen* screen = anchor->screen();
  if (screen != nullptr) {
    const QRect room = screen->availableGeometry();
    // Too little room below the anchor: the palette moves up to end at the anchor's top edge.
    if (corner.y() + height() > room.bottom() + 1)
      corner.setY(anchor->mapToGlobal(QPoint()).y() - height());
    // std::clamp needs its upper bound to be no less than the lower one. For a palette wider than
    // the screen's free area, std::max makes them equal and the left edge wins; the same goes for
    // the height.
    corner.setX(
        std::clamp(corner.x(), room.left(), std::max(room.left(), room.right() + 1 - width())));
    corner.setY(
        std::clamp(corner.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
  }
  move(corner);
  show();
  setFocus(Qt::PopupFocusReason);
}

// The palette closes first; the dialog, when asked for, opens once the palette is gone.
void ColourPalette::Accept(int entry) {
  if (done_) return;
  done_ = true;
  const std::uint32_t current = current_;
  QWidget* owner = parentWidget();
  // WA_DeleteOnClose deletes through the event loop, not inside close(), so the object is still
  // there to emit accepted. An ApplicationDeactivate that comes while the dialog is open finds
  // done_ set and does nothing.
  close();
  if (entry == kOtherColours) {
    const std::optional<QColor> chosen = platform::ChooseColour(ToQColor(current), owner);
    if (chosen) emit accepted(FromQColor(*chosen));
    return;
  }
  // The entry must be kTransparent or a cell's index here; mouseReleaseEvent filters out kNoEntry,
  // which would index outside the palette.
  emit accepted(entry == kTransparent ? kTransparentColour
                                      : PaletteColours()[static_cast<std::size_t>(entry)].value);
}

void ColourPalette::Cancel() {
  if (done_) return;
  done_ = true;
  close();
}

void ColourPalette::mouseMoveEvent(QMouseEvent* event) {
  const int entry = EntryAt(event->position().toPoint());
  // Over a gap the highlight stays on the last entry, so Enter still has one to accept.
  if (entry != kNoEntry) Highlight(entry);
}

void ColourPalette::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  // An open popup also gets mouse events from outside its bounds. A release there cancels, while
  // one in a gap inside leaves the palette open.
  if (!rect().contains(point)) return Cancel();
  const int entry = EntryAt(point);
  if (entry != kNoEntry) Accept(entry);
}

void ColourPalette::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: Highlight(Neighbour(highlighted_, event->key())); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: Accept(highlighted_); return;
    case Qt::Key_Escape: Cancel(); return;
    default: event->accept(); return;  // nothing else leaves the open palette
  }
}

bool ColourPalette::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int entry = EntryAt(help->pos());
    if (entry >= 0) {
      // Qt hides the tip once the pointer leaves the rectangle passed last, so moving to the next
      // cell asks for a new one.
      QToolTip::showText(
          help->globalPos(),
          platform::ToToolkitText(PaletteColours()[static_cast<std::size_t>(entry)].name), this,
          EntryRect(entry));
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QWidget::event(event);
}

// The application losing activation cancels, as Esc does.
bool ColourPalette::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp && event->type() == QEvent::ApplicationDeactivate) Cancel();
  return QWidget::eventFilter(watched, event);
}

void ColourPalette::PaintCell(QPainter& painter, int cell) const {
  const QRect box = EntryRect(cell);
  const std::uint32_t value = PaletteColours()[static_cast<std::size_t>(cell)].value;
  qDrawShadePanel(&painter, box, palette(), /*sunken=*/true, 1);
  painter.fillRect(box.adjusted(1, 1, -1, -1), ToQColor(value));
  if (value == current_) {  // the current colour: a frame in black and white inside the cell
    painter.setPen(Qt::black);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // so right and bottom move in by one more. In an 18-pixel cell the black frame covers pixels 2
    // to 15, the white one 3 to 14.
    painter.drawRect(box.adjusted(2, 2, -3, -3));
    painter.setPen(Qt::white);
    painter.drawRect(box.adjusted(3, 3, -4, -4));
  }
}

void ColourPalette::PaintTextEntry(QPainter& painter, int entry, const QString& text) const {
  const QRect box = EntryRect(entry);
  const bool lit = entry == highlighted_;
  if (lit) painter.fillRect(box, palette().highlight());
  qDrawShadePanel(&painter, box, palette(), /*sunken=*/false, 1);
  painter.setPen(palette().color(lit ? QPalette::HighlightedText : QPalette::ButtonText));
  painter.drawText(box, Qt::AlignCenter, text);
}

void ColourPalette::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  qDrawShadePanel(&painter, rect(), palette(), /*sunken=*/false, 1);
  for (int cell = 0; cell < CellCount(); ++cell) PaintCell(painter, cell);
  if (offers_transparent_) {
    PaintTextEntry(painter, kTransparent, platform::ToToolkitText(kTransparentEntry));
  }
  PaintTextEntry(painter, kOtherColours, platform::ToToolkitText(kOtherColoursEntry));
  // Drawn after the cells because the two-pixel frame overlaps the cell's edge, which PaintCell
  // would paint over. The text entries show their highlight by their fill instead.
  if (highlighted_ >= 0) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(EntryRect(highlighted_).adjusted(-1, -1, 0, 0));
  }
}

}  // namespace vorlanta
