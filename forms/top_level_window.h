// SPDX-License-Identifier: MIT
#pragma once
// The top-level window: a frame of a given outer size, centred on the primary screen. The user
// cannot resize it, yet it can be maximised and restored.
//
// Its size is kept by the window itself, and a user's resize is undone, rather than the window
// being made of fixed size: a window manager offers maximising only to a window it may resize
// (openbox does), and a fixed-size window could not be maximised.
//
// The frame is learnt from the window manager's events while the window is first placed: the
// window asks for the frame's extents before it is mapped, and hears them, and its mapping,
// through the X server's events. Without a window manager no frame comes, and nothing waits for
// one; a window manager that never tells its frame gets the designed client size. Once placed,
// the window keeps the frame it learnt. On Wayland none of this runs: the compositor places the
// window, and the client area has the designed size.

#include <QSize>
#include <QTimer>
#include <QWidget>

#include "platform/frame_extents.h"

#include "window_template.h"

namespace vorlanta {

class TopLevelWindow : public QWidget {
  Q_OBJECT
 public:
  TopLevelWindow(WindowId id, const ControlRecord& record);

  [[nodiscard]] WindowId id() const noexcept { return id_; }
  // Places the window so that its outer rectangle, frame included, has the defined size and lies
  // at the centre of the primary screen.
  void PlaceCentred();

 signals:
  // The user, the window manager or the program asked the window to close; it always closes.
  void Closing();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  [[nodiscard]] QSize FrameExtra() const;
  [[nodiscard]] QPoint ClientOffset() const;
  void FitFrame();
  void PlaceInFrame();
  void EndPlacing();
  [[nodiscard]] QPoint FrameCorner() const;
  void KeepClientSize();
  [[nodiscard]] QSize ClientSize() const { return outer_size_ - frame_extra_; }
  void SetClientSize();
  void RequestClientSize();
  [[nodiscard]] bool InNormalState() const;

  WindowId id_;
  bool fixed_frame_;  // the user cannot resize it by its border
  bool movable_;      // the user can move it by its title bar
  QSize outer_size_;
  QPoint corner_;            // where the outer rectangle was placed
  QSize frame_extra_{0, 0};  // outer size less client size, as the window manager draws it
  bool placing_ = false;     // from the first show until the frame lies at its place
  bool placed_ = false;      // placing is over, for good
  int placing_moves_ = 0;
  QTimer* placing_limit_;
  platform::FrameExtentsWatch* extents_watch_;
  QTimer* settling_;    // runs while the window manager settles a change of state
  QTimer* size_check_;  // looks again whether the client size is back
  int size_checks_ = 0;
};

}  // namespace vorlanta
