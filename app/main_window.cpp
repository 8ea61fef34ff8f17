#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QScreen>
#include <QTimer>

#include "colours.h"
#include "event_delivery.h"
#include "keyboard.h"
#include "platform/toolkit_text.h"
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

constexpr int kFrameLookInterval = 25;  // milliseconds
constexpr int kFrameLooks = 200;        // five seconds

}  // namespace

MainWindow::MainWindow(WindowId id, const ControlRecord& record)
    : QWidget(nullptr, FlagsOf(record.As<WindowProperties>())),
      id_(id),
      outer_size_(record.place.width, record.place.height) {
  const auto& properties = record.As<WindowProperties>();
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(platform::ToToolkitText(properties.title));
  setWindowIcon(ProgramIcon());
  setFont(QApplication::font());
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
}

// Window managers offer maximising only to a window that they may resize; so the window keeps its
// size itself. It cannot be made smaller than its client size, and whatever makes it larger while
// it is neither maximised nor minimised (a drag of its border) is undone at once.
void MainWindow::SetClientSize() {
  setMinimumSize(ClientSize());
  resize(ClientSize());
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
// at its place.
void MainWindow::FitFrame() {
  if (!InNormalState()) return;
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
  if (InNormalState() && size() != ClientSize()) {
    QTimer::singleShot(0, this, [this] {
      if (InNormalState() && size() != ClientSize()) resize(ClientSize());
    });
  }
  if (isVisible()) RaiseEvent(id_, id_, event::kResized);
}

// A window manager tells the frame's size some time after it has framed the window, with no
// move or resize of the window to go with it. So the window looks for it now and then for a few
// seconds after it is shown; without a window manager it finds none, and stays as it is.
void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  frame_looks_ = 0;
  frame_watch_->start();
  QTimer::singleShot(0, this, &MainWindow::FitFrame);
}

void MainWindow::LookForFrame() {
  FitFrame();
  if (!frame_extra_.isEmpty() || ++frame_looks_ >= kFrameLooks) frame_watch_->stop();
}

// Maximised, the window fills the screen and every control keeps its place and size; restored,
// it has its own size again.
void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && InNormalState() && size() != ClientSize()) {
    resize(ClientSize());
  }
}

bool MainWindow::focusNextPrevChild(bool next) { return MoveFocus(id_, next); }

}  // namespace vorlanta
