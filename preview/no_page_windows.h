// SPDX-License-Identifier: MIT
#pragma once
// Keeps the windows that the web engine opens for a page from showing: the colour dialog of a
// colour input, the drop-down of a list, the popup of a text input's suggestions, whatever in
// the page asked for them (a picker in a closed shadow root, which no script can reach, among
// them). The engine makes each one a child window of the view: it is kept off the screen and
// closed as soon as it is asked to show, a dialog answered as Cancel answers it.

#include <QObject>

namespace vorlanta {

class NoPageWindows : public QObject {
  Q_OBJECT
 public:
  // Watches the view's children from now on; a child of the view.
  explicit NoPageWindows(QWidget* view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vorlanta
