// SPDX-License-Identifier: MIT
#pragma once
// The window's own keys: Tab and Shift+Tab move the focus through the tab cycle, Enter does
// nothing unless the focused control claims it, and Esc closes the window. The window looks at
// them before the focused control does, so the preview area cannot keep Tab to itself.

#include <QObject>
#include <vector>

#include "ids.h"

class QWidget;

namespace vorlanta {

class Control;
struct LoadedWindow;

// Visible, enabled tab stops in tab order, then creation order; labels and group boxes never.
std::vector<Control*> TabCycle(const LoadedWindow& window);

// The control a widget belongs to, itself or as a part of it.
Control* ControlOf(const LoadedWindow& window, const QWidget* widget);

// Moves the focus to the next or previous control of the cycle, wrapping around.
bool MoveFocus(WindowId window, bool forward);

// Puts the focus on the first control of the cycle.
void FocusFirstControl(WindowId window);

class KeyboardRouter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vorlanta
