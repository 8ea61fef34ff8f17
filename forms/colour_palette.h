// SPDX-License-Identifier: MIT
#pragma once
// The picker's drop-down palette: a grid of named colours, "其它颜色..." below it and, when the
// picker offers it, "透明" above it. Highlighting changes nothing; only accepting an entry does.

#include <QWidget>
#include <cstdint>

namespace vorlanta {

class ColourPalette : public QWidget {
  Q_OBJECT
 public:
  // The entries besides the grid's cells, which are 0 and up.
  static constexpr int kOtherColours = -1;
  static constexpr int kTransparent = -2;
  static constexpr int kNoEntry = -3;  // a point between or around the entries

  ColourPalette(std::uint32_t current, bool offers_transparent, QWidget* owner);
  ~ColourPalette() override;

  // Shows the palette just below the lower-left corner of `anchor`, moved to stay on its screen.
  void PopUpBelow(const QWidget* anchor);

  [[nodiscard]] int highlighted() const noexcept { return highlighted_; }
  // Where an entry lies, in the palette's own coordinates.
  [[nodiscard]] QRect EntryRect(int entry) const;

 signals:
  // A colour was accepted: a cell, the transparent entry, or a colour confirmed in the dialog.
  void accepted(std::uint32_t colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  [[nodiscard]] int CellCount() const;
  [[nodiscard]] int EntryAt(const QPoint& point) const;
  [[nodiscard]] int Neighbour(int entry, int key) const;
  void Highlight(int entry);
  void Accept(int entry);
  void Cancel();
  void PaintCell(class QPainter& painter, int cell) const;
  void PaintTextEntry(class QPainter& painter, int entry, const QString& text) const;

  std::uint32_t current_;
  bool offers_transparent_;
  int highlighted_;
  int last_cell_ = 0;  // the grid cell to come back to from the entries around the grid
  bool done_ = false;
};

}  // namespace vorlanta
