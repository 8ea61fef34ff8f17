// SPDX-License-Identifier: MIT
// The window's size as the X server has it: a resize that the server has carried out (as a drag
// of the border leaves it) is undone there, and the window stays where it was.
// Needs a real X server (the tests run under Xvfb).
#include <QGuiApplication>
#include <QResizeEvent>

#include "forms/top_level_window.h"
#include "platform/window_position.h"
#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

// Notes whether the window was ever given another size than its own.
class ResizeWatch : public QObject {
 public:
  explicit ResizeWatch(QSize own) : own_(own) {}
  [[nodiscard]] bool saw_other_size() const { return saw_other_size_; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Resize && static_cast<QResizeEvent*>(event)->size() != own_) {
      saw_other_size_ = true;
    }
    return QObject::eventFilter(object, event);
  }

 private:
  QSize own_;
  bool saw_other_size_ = false;
};

class WindowOnXTest : public XServerWindowTest {
 protected:
  static TopLevelWindow* Window() {
    return qobject_cast<TopLevelWindow*>(WidgetOf(ids::编辑框1)->window());
  }
};

TEST_F(WindowOnXTest, ASizeTheServerCarriedOutIsUndoneInPlace) {
  TopLevelWindow* window = Window();
  QTRY_VERIFY(platform::ClientSizeOnScreen(window).has_value());
  QTRY_COMPARE(*platform::ClientSizeOnScreen(window), window->size());
  const QSize own = window->size();
  const QPoint place = *platform::ClientPositionOnScreen(window);
  ResizeWatch watch(own);
  window->installEventFilter(&watch);

  ASSERT_TRUE(platform::RequestClientSize(window, own + QSize(120, 80)));
  QTRY_VERIFY(watch.saw_other_size());
  QTRY_COMPARE(*platform::ClientSizeOnScreen(window), own);
  QTRY_COMPARE(window->size(), own);  // once the toolkit has heard of it too
  EXPECT_EQ(*platform::ClientPositionOnScreen(window), place);
  window->removeEventFilter(&watch);
}

}  // namespace
}  // namespace vorlanta::testing
