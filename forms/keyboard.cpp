// SPDX-License-Identifier: MIT
#include "keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "program_state.h"

namespace vorlanta {
namespace {

// Handles a window's navigation keys before the focused widget sees them. KeyboardRouter
// classifies a key press, finds the loaded window around the watched widget and acts on it;
// returning true consumes the key, false lets it through. The tab cycle is built anew for each
// move from the controls' present state, so a control that was just hidden or disabled drops out
// by itself.
bool TakesPartInCycle(const Control& control) {
  const ControlRecord& record = control.record();
  if (record.kind == ControlKind::Label || record.kind == ControlKind::GroupBox) return false;
  const QWidget* widget = control.widget();
  // Visibility is judged up to the window, not beyond, so the cycle is the same before the window
  // is shown. The widget is null once it has been destroyed.
  return record.tab_stop && widget != nullptr && widget->isVisibleTo(widget->window()) &&
         widget->isEnabled();
}

// Stray is a Tab held with Ctrl or Alt: it moves nothing, and no box may type it.
enum class WindowKey { None, Next, Previous, Enter, Escape, Stray };

WindowKey Classify(const QKeyEvent& key) {
  // The keypad flag is left out, so that the keypad's Enter counts as a plain one.
  const Qt::KeyboardModifiers held =
      key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  switch (key.key()) {
    case Qt::Key_Tab:
      if (held == Qt::NoModifier) return WindowKey::Next;
      if (held == Qt::ShiftModifier) return WindowKey::Previous;
      return WindowKey::Stray;
    // Qt commonly reports Shift+Tab as this key of its own, with Shift still held; with Ctrl or
    // Alt added it is stray.
    case Qt::Key_Backtab: return held == Qt::ShiftModifier ? WindowKey::Previous : WindowKey::Stray;
    case Qt::Key_Return:
    case Qt::Key_Enter: return held == Qt::NoModifier ? WindowKey::Enter : WindowKey::None;
    case Qt::Key_Escape: return held == Qt::NoModifier ? WindowKey::Escape : WindowKey::None;
    default: return WindowKey::None;
  }
}

LoadedWindow* WindowOf(const QWidget* widget) { return State().FindLoadedOf(widget->window()); }

bool EscClosesWindow(const LoadedWindow& window) {
  return window.definition->window().As<WindowProperties>().esc_closes;
}

bool EnterMovesFocus(const LoadedWindow& window) {
  return window.definition->window().As<WindowProperties>().enter_moves_focus;
}

}  // namespace

std::vector<Control*> TabCycle(const LoadedWindow& window) {
  std::vector<Control*> cycle;
  for (const auto& control : window.controls) {
    if (TakesPartInCycle(*control)) cycle.push_back(control.get());
  }
  // The sort must be stable to keep creation order among equals: controls A, B and C with orders
  // 2, 1 and 1 come out as B, C, A.
  std::stable_sort(cycle.begin(), cycle.end(), [](const Control* a, const Control* b) {
    return a->record().tab_order < b->record().tab_order;
  });
  return cycle;
}

Control* ControlOf(const LoadedWindow& window, const QWidget* widget) {
  // Climbs from the widget to its ancestors, so an inner part of a control leads to the control. A
  // null widget, as when nothing has the focus, gives null.
  for (; widget != nullptr; widget = widget->parentWidget()) {
    for (const auto& control : window.controls) {
      if (control->widget() == widget) return control.get();
    }
  }
  return nullptr;
}

bool MoveFocus(WindowId window_id, bool forward) {
  const LoadedWindow* window = State().FindLoaded(window_id);
  if (window == nullptr) return false;
  const std::vector<Control*> cycle = TabCycle(*window);
  if (cycle.empty()) return false;
  const Control* current = ControlOf(*window, QApplication::focusWidget());
  const auto at = std::find(cycle.begin(), cycle.end(), current);
  const auto count = static_cast<std::ptrdiff_t>(cycle.size());
  std::ptrdiff_t index = 0;
  if (at != cycle.end()) {
    // Going back adds count - 1 instead of subtracting 1, which keeps the remainder from being
    // negative: of four controls, index 0 goes back to (0 + 3) % 4 = 3.
    index = ((at - cycle.begin()) + (forward ? 1 : count - 1)) % count;
  } else if (!forward) {
    // With the focus outside the cycle, going back starts at the last control and going forward at
    // the first.
    index = count - 1;
  }
  const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
  cycle[static_cast<std::size_t>(index)]->widget()->setFocus(reason);
  return true;
}

void FocusFirstControl(WindowId window_id) {
  const LoadedWindow* window = State().FindLoaded(window_id);
  if (window == nullptr) return;
  const std::vector<Control*> cycle = TabCycle(*window);
  if (!cycle.empty()) cycle.front()->widget()->setFocus(Qt::ActiveWindowFocusReason);
}

bool KeyboardRouter::eventFilter(QObject* watched, QEvent* event) {
  // The cast to QWidget below relies on this test.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  const WindowKey key = Classify(*static_cast<QKeyEvent*>(event));
  if (key == WindowKey::None) return false;
  const auto* widget = static_cast<QWidget*>(watched);
  LoadedWindow* window = WindowOf(widget);
  if (window == nullptr) return false;

  const Control* focused = ControlOf(*window, widget);
  switch (key) {
    case WindowKey::Next:
    // Consumed even when the cycle is empty, so that no box types the Tab.
    case WindowKey::Previous: MoveFocus(window->id, key == WindowKey::Next); return true;
    case WindowKey::Enter:
      // Lets a multi-line box break its line; in all other cases Enter is consumed, whether or not
      // it moves the focus.
      if (focused != nullptr && focused->ClaimsEnter()) return false;
      if (EnterMovesFocus(*window)) MoveFocus(window->id, true);
      return true;
    case WindowKey::Stray: return true;
    case WindowKey::Escape:
      if (!EscClosesWindow(*window)) return false;
      window->widget->close();
      return true;
    case WindowKey::None: break;
  }
  return false;
}

}  // namespace vorlanta
