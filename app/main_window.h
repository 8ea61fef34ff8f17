#pragma once
// The top-level window: a frame of a given outer size, centred on the primary screen. The user
// cannot resize it, yet it can be maximised and restored.

#include <QSize>
#include <QTimer>
#include <QWidget>

#include "window_template.h"

namespace vorlanta {

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  MainWindow(WindowId id, const ControlRecord& record);

  [[nodiscard]] WindowId id() const noexcept { return id_; }
  // Places the window so that its outer rectangle, frame included, has the defined size and lies
  // at the centre of the primary screen.
  void PlaceCentred();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void FitFrame();
  void LookForFrame();
  void KeepClientSize();
  [[nodiscard]] QSize ClientSize() const { return outer_size_ - frame_extra_; }
  void SetClientSize();
  void RequestClientSize();
  [[nodiscard]] bool InNormalState() const;

  WindowId id_;
  QSize outer_size_;
  QPoint corner_;        // where the outer rectangle was placed
  QSize frame_extra_;    // outer size less client size, as the window manager draws it
  QTimer* frame_watch_;  // looks for the frame for a while after the window is shown
  int frame_looks_ = 0;
  QTimer* settling_;  // runs while the window manager settles a change of state
  QTimer* size_check_;  // looks again whether the client size is back
  int size_checks_ = 0;
};

}  // namespace vorlanta
