// SPDX-License-Identifier: MIT
// The picture laid over the preview while a page loads, and what it leaves behind.
#include <gtest/gtest.h>

#include <QWebEngineView>
#include <QWidget>

#include "preview/held_picture.h"

namespace vorlanta::testing {
namespace {

// The widgets in the area other than the view itself: the picture, while one is laid there.
int OthersShownIn(const QWidget& area, const QWidget* view) {
  int shown = 0;
  for (const QWidget* child : area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child != view && child->isVisible()) ++shown;
  }
  return shown;
}

// The picture paints a pixmap that its holder owns: when the view goes, with its holder, before
// the area that it lies in, the picture goes too rather than paint a pixmap that is gone.
TEST(HeldPictureTest, GoesWithTheViewBeforeTheAreaItLiesIn) {
  QWidget area;
  area.resize(240, 160);
  auto* view = new QWebEngineView(&area);
  view->setGeometry(0, 0, 240, 160);
  area.show();
  auto* held = new HeldPicture(view);
  held->Hold();
  ASSERT_EQ(OthersShownIn(area, view), 1) << "the picture is laid over the view";
  delete view;
  EXPECT_EQ(OthersShownIn(area, nullptr), 0);
  area.repaint();  // what the area shows now paints without the view's pixmap
}

}  // namespace
}  // namespace vorlanta::testing
