// SPDX-License-Identifier: MIT
#include "top_level_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <optional>

#include "colours.h"
#include "event_delivery.h"
#include "fonts.h"
#include "keyboard.h"
#include "platform/frame_extents.h"
#include "platform/toolkit_text.h"
#include "platform/wayland_display.h"
#include "platform/window_position.h"

namespace vorlanta {
namespace {

Qt::WindowFlags FlagsOf(const WindowProperties& properties) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (properties.minimise_button) flags |= Qt::WindowMinimizeButtonHint;
  if (properties.maximise_button) flags |= Qt::WindowMaximizeButtonHint;
  if (properties.always_on_top) flags |= Qt::WindowStaysOnTopHint;
  if (!properties.in_taskbar) flags |= Qt::Tool;
  return flags;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48}) {
    icon.addFile(QStringLiteral(":/DEFAULT_ICON/vorlanta-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

constexpr int kPlacingMoves = 20;     // a window manager that keeps its own place wins after these
constexpr int kPlacingLimit = 30000;  // milliseconds: a frame not told by then is never waited for
constexpr int kSettleAfterStateChange = 500;  // milliseconds
constexpr int kSizeCheckInterval = 100;       // milliseconds
constexpr int kSizeChecks = 600;              // a minute: a drag of the border can last

// The frame that the window's outer size was laid out for: a border of one pixel round it and a
// title bar of 24 pixels, which leave a 364 x 476 window a client area of 362 x 451. A window
// manager that tells its frame's extents gets the outer size it asked for; where none is told,
// the client area keeps this size, whatever frame or shadow is drawn around it.
constexpr QSize kDesignedFrame(2, 25);

}  // namespace

TopLevelWindow::TopLevelWindow(WindowId id, const ControlRecord& record)
    : QWidget(nullptr, FlagsOf(record.As<WindowProperties>())),
      id_(id),
      fixed_frame_(record.As<WindowProperties>().fixed_frame),
      movable_(record.As<WindowProperties>().movable),
      outer_size_(record.place.width, record.place.height) {
  const auto& properties = record.As<WindowProperties>();
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(platform::ToToolkitText(properties.title));
  setWindowIcon(properties.icon.empty() ? ProgramIcon()
                                        : QIcon(platform::ToToolkitText(properties.icon)));
  setFont(DefaultGuiFont());
  setAutoFillBackground(true);
  if (properties.background != kButtonFace) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(properties.background));
    setPalette(palette);
  }
  // On Wayland the compositor places the window and draws or asks for its frame: the window has
  // the designed client size, and nothing is placed.
  if (platform::OnWayland()) {
    frame_extra_ = kDesignedFrame;
    placed_ = true;
  }
  SetClientSize();
  extents_watch_ =
      placed_ ? nullptr : new platform::FrameExtentsWatch(this, [this] { PlaceInFrame(); });
  placing_limit_ = new QTimer(this);
  placing_limit_->setSingleShot(true);
  placing_limit_->setInterval(kPlacingLimit);
  connect(placing_limit_, &QTimer::timeout, this, &TopLevelWindow::EndPlacing);
  settling_ = new QTimer(this);
  settling_->setSingleShot(true);
  settling_->setInterval(kSettleAfterStateChange);
  connect(settling_, &QTimer::timeout, this, [this] {
    size_checks_ = 0;
    KeepClientSize();
  });
  size_check_ = new QTimer(this);
  size_check_->setSingleShot(true);
  size_check_->setInterval(kSizeCheckInterval);
  connect(size_check_, &QTimer::timeout, this, &TopLevelWindow::KeepClientSize);
}

// Window managers offer maximising only to a window that they may resize; so the window keeps its
// size itself. It cannot be made smaller than its client size, and whatever makes it larger while
// it is neither maximised nor minimised (a drag of its border) is undone at once.
void TopLevelWindow::SetClientSize() {
  if (fixed_frame_) setMinimumSize(ClientSize());
  RequestClientSize();
}

// A shown window asks the X server for the size alone. Through the toolkit the request would
// carry the client's position too, translated by a frame that the toolkit forgets each time the
// window manager changes it (after a restore, say): sent then, it moves the window by its frame.
void TopLevelWindow::RequestClientSize() {
  if (!platform::RequestClientSize(this, ClientSize())) resize(ClientSize());
}

bool TopLevelWindow::InNormalState() const {
  return isVisible() &&
         (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0;
}

void TopLevelWindow::PlaceCentred() {
  if (placed_) {  // on Wayland, where the compositor chooses the place
    SetClientSize();
    return;
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect whole = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  const int left = whole.x() + (whole.width() - outer_size_.width()) / 2;
  const int top = whole.y() + (whole.height() - outer_size_.height()) / 2;
  corner_ = QPoint(left, top);
  SetClientSize();
  move(corner_);  // a window's position is that of its frame
}

// The frame's thickness as the window manager has told it; the designed one where a window
// manager tells none (the toolkit's guess would count a shadow, or a frame of another size); as
// the toolkit sees it without a window manager.
QSize TopLevelWindow::FrameExtra() const {
  if (const std::optional<QMargins> extents = platform::FrameExtents(this)) {
    return {extents->left() + extents->right(), extents->top() + extents->bottom()};
  }
  if (platform::WindowManagerRuns()) return kDesignedFrame;
  return frameGeometry().size() - size();
}

// Where the client area lies inside the frame.
QPoint TopLevelWindow::ClientOffset() const {
  if (const std::optional<QMargins> extents = platform::FrameExtents(this)) {
    return {extents->left(), extents->top()};
  }
  return geometry().topLeft() - frameGeometry().topLeft();
}

// The frame's thickness is known only once the window manager has told it: if the outer size is
// not the defined one then, the client size is corrected and the window put back at its place.
// It is learnt while the window is being placed after it is first shown, in the normal state: a
// maximised window's frame is another one, which must not set the restored size.
void TopLevelWindow::FitFrame() {
  if (!InNormalState() || !placing_) return;
  const QSize extra = FrameExtra();
  if (extra == frame_extra_) return;
  frame_extra_ = extra;
  SetClientSize();
  move(corner_);
  // A window manager may pass over a request made while it takes the window in (weston's does,
  // at times): the size is looked at again until it is the one asked for.
  size_checks_ = 0;
  size_check_->start();
}

void TopLevelWindow::closeEvent(QCloseEvent* event) {
  emit Closing();  // nothing can refuse: the window always closes
  event->accept();
}

void TopLevelWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  PlaceInFrame();
  // A window that may not be moved goes back to its place once it has been placed, its frame's
  // corner read from the X server as when it is placed.
  if (!movable_ && placed_ && InNormalState() && !settling_->isActive() &&
      FrameCorner() != corner_) {
    windowHandle()->setFramePosition(corner_);
  }
  if (isVisible()) RaiseEvent(id_, id_, event::kMoved);
}

void TopLevelWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceInFrame();
  if (fixed_frame_ && InNormalState() && size() != ClientSize() && !settling_->isActive()) {
    size_checks_ = 0;
    QTimer::singleShot(0, this, &TopLevelWindow::KeepClientSize);
  }
  if (isVisible()) RaiseEvent(id_, id_, event::kResized);
}

// The first show asks the window manager for the frame it will draw, before the window is
// mapped; its answer, the window's mapping and its moves come as events. The window is placed
// once: a later show (after a minimised window is restored, say) places nothing, and the
// placing ends at the latest after half a minute, so that it never takes back a move of the
// user's.
void TopLevelWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous() || placing_ || placed_) return;
  placing_ = true;
  placing_moves_ = 0;
  placing_limit_->start();
  platform::RequestFrameExtents(this);
  QTimer::singleShot(0, this, &TopLevelWindow::PlaceInFrame);
}

// The watch goes too: once placed, nothing of the X server's events is wanted any more.
void TopLevelWindow::EndPlacing() {
  placing_ = false;
  placed_ = true;
  placing_limit_->stop();
  if (extents_watch_ != nullptr) {
    extents_watch_->deleteLater();  // it may be calling in right now
    extents_watch_ = nullptr;
  }
}

// The corner of the frame on the screen, from the client's place as the X server has it.
QPoint TopLevelWindow::FrameCorner() const {
  const std::optional<QPoint> client = platform::ClientPositionOnScreen(this);
  return client ? *client - ClientOffset() : pos();
}

// On each event that may bring the frame or the window's place (its extents set, the window
// mapped, exposed, moved or resized) while the window is being placed. The frame is told before
// the window manager maps the window, and its place counts once the window is shown on the
// screen. Once the frame is known and the window lies where it was put, as the X server has it,
// the placing is done. The toolkit may still believe the client area is where the frame should
// be, and then a move to the same place seems to change nothing to it, so the move goes to the
// window itself. Without a window manager no frame comes: the window stays as it was put, and a
// window manager started later finds it placed.
void TopLevelWindow::PlaceInFrame() {
  FitFrame();
  if (!placing_ || !InNormalState() || !platform::ViewableOnScreen(this)) return;
  if (frame_extra_.isEmpty() && !platform::FrameExtents(this)) {
    if (!platform::WindowManagerRuns()) EndPlacing();
    return;  // a window manager's frame is still to come
  }
  if (FrameCorner() != corner_ && ++placing_moves_ < kPlacingMoves) {
    windowHandle()->setFramePosition(corner_);
    return;
  }
  EndPlacing();
}

// Maximised, the window fills the screen and every control keeps its place and size; restored,
// it has its own size again. The window manager restores the size and the place itself, some
// time after the state has changed: a resize meanwhile would send the maximised place along, so
// the window lets it settle first.
void TopLevelWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) settling_->start();
}

// The size is read from the X server, where there is one: the toolkit's own idea of it lags
// behind, and a window manager ignores requests while the user still drags the border, telling
// nothing afterwards. So until the size is right the window asks again now and then.
void TopLevelWindow::KeepClientSize() {
  if (!fixed_frame_ || !InNormalState() || settling_->isActive()) return;
  const QSize actual = platform::ClientSizeOnScreen(this).value_or(size());
  if (actual == ClientSize()) return;
  RequestClientSize();
  if (++size_checks_ < kSizeChecks) size_check_->start();
}

bool TopLevelWindow::focusNextPrevChild(bool next) { return MoveFocus(id_, next); }

}  // namespace vorlanta
