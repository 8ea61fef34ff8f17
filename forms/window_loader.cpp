// SPDX-License-Identifier: MIT
#include "window_loader.h"

#include <QApplication>

#include "event_delivery.h"
#include "keyboard.h"
#include "program_state.h"
#include "top_level_window.h"

namespace vorlanta {
namespace {

// Builds a window from its template and takes it down again. LoadWindow makes and arranges the
// controls while events are suspended, hands the window to the program state, and only then
// resumes events and raises the first ones. An event routine may destroy the window, so later
// steps look it up again by id. A single keyboard router, made on first use, filters the
// application's events until the last window is gone.
KeyboardRouter* Router() {
  static auto* router = new KeyboardRouter(qApp);
  return router;
}

// Makes every control from the last record to the first; false when one cannot be made.
bool CreateControls(LoadedWindow& window, WindowId id) {
  const auto& records = window.definition->records;
  for (std::size_t at = records.size(); at-- > 1;) {  // the first record is the window's own
    const ControlRecord& record = records[at];
    const ControlMaker* maker = State().FindMaker(record.kind);
    if (maker == nullptr) return false;
    std::unique_ptr<Control> control = (*maker)(id, record, window.widget);
    if (!control) return false;
    control->widget()->setObjectName(QString::fromLatin1(State().RoleOf(record.id)));
    Control* raising = control.get();
    QObject::connect(raising, &Control::Raised, raising, [raising](int event) {
      RaiseEvent(raising->window(), raising->record().id, event);
    });
    window.controls.push_back(std::move(control));
  }
  return true;
}

// Each control goes into its container, if it has one; the first record lies on top, each later
// one directly beneath it; then the visible controls are shown without taking the focus.
void ArrangeControls(LoadedWindow& window) {
  for (const auto& control : window.controls) {
    const ControlId container = control->record().container;
    if (container == 0) continue;  // a direct child of the window
    if (const Control* holder = window.Find(container)) {
      // Reparenting moves a widget to its new parent's origin and hides it, so the place is
      // applied again and showing waits for the last loop.
      control->widget()->setParent(holder->widget());
      control->ApplyPlace();  // its place is inside its container
    }
  }
  // Each call lifts a widget above its siblings, so the control raised last, made from the first
  // control record, ends on top.
  for (const auto& control : window.controls) control->widget()->raise();
  for (const auto& control : window.controls) {
    if (!control->record().visible) continue;
    control->widget()->setAttribute(Qt::WA_ShowWithoutActivating);
    control->widget()->show();
  }
}

bool StillLoaded(WindowId id) { return State().FindLoaded(id) != nullptr; }

void Discard(std::unique_ptr<LoadedWindow> window) {
  // The controls go while the window's widget still exists. The widget is left to the event loop,
  // because this can run inside its own Closing signal.
  window->controls.clear();
  if (window->widget) window->widget->deleteLater();
}

}  // namespace

bool LoadWindow(WindowId id) {
  ProgramState& state = State();
  const WindowTemplate* definition = state.FindTemplate(id);
  if (definition == nullptr) return false;

  SuspendEvents();
  auto window = std::make_unique<LoadedWindow>();
  window->id = id;
  window->definition = definition;
  auto* top = new TopLevelWindow(id, definition->window());
  QObject::connect(top, &TopLevelWindow::Closing, top, [id] {
    RaiseEvent(id, id, event::kCloseRequested);
    DestroyWindow(id);
  });
  if (definition->window().As<WindowProperties>().start_position == StartPosition::Centred) {
    top->PlaceCentred();
  }
  window->widget = top;
  if (!CreateControls(*window, id)) {
    Discard(std::move(window));
    ResumeEvents();
    return false;
  }
  ArrangeControls(*window);
  state.AddLoaded(id, std::move(window));
  qApp->installEventFilter(Router());
  ResumeEvents();

  RaiseEvent(id, id, event::kCreated);
  if (StillLoaded(id)) RaiseEvent(id, id, event::kMoved);
  if (StillLoaded(id)) RaiseEvent(id, id, event::kResized);
  if (!StillLoaded(id) || !definition->window().visible) return true;

  QWidget* widget = state.FindLoaded(id)->widget;
  widget->show();
  widget->activateWindow();
  FocusFirstControl(id);
  return true;
}

void DestroyWindow(WindowId id) {
  ProgramState& state = State();
  if (state.FindLoaded(id) == nullptr) return;
  RaiseEvent(id, id, event::kDestroying);
  std::unique_ptr<LoadedWindow> window = state.TakeLoaded(id);
  if (!window) return;  // the Destroying routine destroyed it already
  if (window->widget) window->widget->hide();
  Discard(std::move(window));
  if (!state.AnyWindowLoaded()) {
    qApp->removeEventFilter(Router());
    if (state.LoopStarted()) QCoreApplication::exit(0);
  }
}

}  // namespace vorlanta
