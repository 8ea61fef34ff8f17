// SPDX-License-Identifier: MIT
#include "event_delivery.h"

#include <QCoreApplication>

#include "memory_return.h"
#include "program_state.h"

namespace vorlanta {
namespace {

// Finds the routine bound to a control's event and calls it on the caller's stack. The search goes
// from window to record to the first matching binding, and gives up with false wherever a step
// finds nothing.
void DispatchWaitingMessages() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

}  // namespace

bool RaiseEvent(WindowId window, ControlId control, int event,
                std::span<const std::int32_t> /*arguments*/) {
  const ProgramState& state = State();
  if (state.EventsSuspended()) return false;
  const WindowTemplate* definition = state.FindTemplate(window);
  if (definition == nullptr) return false;
  const ControlRecord* record = definition->Find(control);
  if (record == nullptr) return false;
  for (const Binding& binding : record->bindings) {
    if (binding.event != event) continue;
    const Routine routine = state.FindRoutine(binding.routine);
    if (routine == nullptr) return false;
    routine();
    ScheduleMemoryReturn();
    return true;
  }
  return false;
}

void SuspendEvents() {
  // Events from messages already waiting are still delivered, as the count rises only afterwards.
  DispatchWaitingMessages();
  State().RaiseSuspension();
}

void ResumeEvents() {
  // Still suspended here, so this call's events are dropped, not delivered late.
  DispatchWaitingMessages();
  State().LowerSuspension();
}

}  // namespace vorlanta
