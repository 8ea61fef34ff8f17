#include "main_window.h"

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
#include "platform/toolkit_text.h"
#include "platform/window_position.h"
#include "window_loader.h"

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

constexpr int kFrameLookInterval = 25;        // milliseconds
constexpr int kFrameLooks = 1200;             // thirty seconds: a loaded machine frames late
constexpr int kSettleAfterStateChange = 500;  // milliseconds
constexpr int kSizeCheckInterval = 100;       // milliseconds
constexpr int kSizeChecks = 600;              // a minute: a drag of the border can last

}  // namespace

MainWindow::MainWindow(WindowId id, const ControlRecord& record)
    : QWidget(nullptr, FlagsOf(record.As<WindowProperties>())),
      id_(id),
      outer_size_(record.place.width, record.place.height) {
  const auto& properties = record.As<WindowProperties>();
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(platform::ToToolkitText(properties.title));
  setWindowIcon(ProgramIcon());
  setFont(DefaultGuiFont());
  setAutoFillBackground(true);
  if (properties.background != kButtonFace) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(properties.background));
    setPalette(palette);
  }
  SetClientSize();
  frame_watch_ = new QTimer(this);
  frame_watch_->setInterval(kFrameLookInterval);
  connect(frame_watch_, &QTimer::timeout, this, &MainWindow::LookForFrame);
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
  connect(size_check_, &QTimer::timeout, this, &MainWindow::KeepClientSize);
}

// Window managers offer maximising only to a window that they may resize; so the window keeps its
// size itself. It cannot be made smaller than its client size, and whatever makes it larger while
// it is neither maximised nor minimised (a drag of its border) is undone at once.
void MainWindow::SetClientSize() {
  setMinimumSize(ClientSize());
  RequestClientSize();
}

// A shown window asks the X server for the size alone. Through the toolkit the request would
// carry the client's position too, translated by a frame that the toolkit forgets each time the
// window manager changes it (after a restore, say): sent then, it moves the window by its frame.
void MainWindow::RequestClientSize() {
  if (!platform::RequestClientSize(this, ClientSize())) resize(ClientSize());
}

bool MainWindow::InNormalState() const {
  return isVisible() &&
         (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0;
}

void MainWindow::PlaceCentred() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect whole = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  const int left = whole.x() + (whole.width() - outer_size_.width()) / 2;
  const int top = whole.y() + (whole.height() - outer_size_.height()) / 2;
  corner_ = QPoint(left, top);
  SetClientSize();
  move(corner_);  // a window's position is that of its frame
}

// The frame's thickness is known only once the window manager has framed the window: if the
// outer size is not the defined one then, the client size is corrected and the window put back
// at its place. It is learnt while the window looks for its frame after it is shown, in the normal
// state: a maximised window's frame is another one, which must not set the restored size.
void MainWindow::FitFrame() {
  if (!InNormalState() || !frame_watch_->isActive()) return;
  const QSize extra = frameGeometry().size() - size();
  if (extra == frame_extra_) return;
  frame_extra_ = extra;
  SetClientSize();
  move(corner_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  RaiseEvent(id_, id_, event::kCloseRequested);  // nothing can refuse: the window always closes
  event->accept();
  DestroyWindow(id_);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitFrame();
  if (isVisible()) RaiseEvent(id_, id_, event::kMoved);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitFrame();
  if (InNormalState() && size() != ClientSize() && !settling_->isActive()) {
    size_checks_ = 0;
    QTimer::singleShot(0, this, &MainWindow::KeepClientSize);
  }
  if (isVisible()) RaiseEvent(id_, id_, event::kResized);
}

// A window manager tells the frame's size some time after it has framed the window, with no
// move or resize of the window to go with it. So the window looks for it now and then for up to
// half a minute after it is shown; without a window manager it finds none, and stays as it is.
void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  frame_looks_ = 0;
  frame_watch_->start();
  QTimer::singleShot(0, this, &MainWindow::FitFrame);
}

// Done once the frame is known and the window lies where it was put, as the X server has it: the
// toolkit may still believe the client area is where the frame should be, and then a move to the
// same place seems to change nothing to it, so the move goes to the window itself.
void MainWindow::LookForFrame() {
  FitFrame();
  const bool framed = !frame_extra_.isEmpty();
  if (framed && InNormalState()) {
    const std::optional<QPoint> client = platform::ClientPositionOnScreen(this);
    const QPoint frame_corner =
        client ? *client - (geometry().topLeft() - frameGeometry().topLeft()) : pos();
    if (frame_corner != corner_ && ++frame_looks_ < kFrameLooks) {
      windowHandle()->setFramePosition(corner_);
      return;
    }
  }
  if (framed || ++frame_looks_ >= kFrameLooks) frame_watch_->stop();
}

// Maximised, the window fills the screen and every control keeps its place and size; restored,
// it has its own size again. The window manager restores the size and the place itself, some
// time after the state has changed: a resize meanwhile would send the maximised place along, so
// the window lets it settle first.
void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) settling_->start();
}

// The size is read from the X server, where there is one: the toolkit's own idea of it lags
// behind, and a window manager ignores requests while the user still drags the border, telling
// nothing afterwards. So until the size is right the window asks again now and then.
void MainWindow::KeepClientSize() {
  if (!InNormalState() || settling_->isActive()) return;
  const QSize actual = platform::ClientSizeOnScreen(this).value_or(size());
  if (actual == ClientSize()) return;
  RequestClientSize();
  if (++size_checks_ < kSizeChecks) size_check_->start();
}

bool MainWindow::focusNextPrevChild(bool next) { return MoveFocus(id_, next); }

}  // namespace vorlanta
