// SPDX-License-Identifier: MIT
#pragma once
// The runtime's own state. There is one user-interface thread, so the program has one state,
// reached through State(); it changes only through the named operations below. It is private to
// the runtime: a routine reaches the runtime through property_access.h and routine_access.h.

#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "control.h"
#include "program_parts.h"
#include "window_template.h"

namespace vorlanta {

struct LoadedWindow {
  WindowId id = 0;
  const WindowTemplate* definition = nullptr;
  QPointer<QWidget> widget;                        // the top-level window
  std::vector<std::unique_ptr<Control>> controls;  // in creation order: last record first

  [[nodiscard]] Control* Find(ControlId wanted) const;
};

class ProgramState {
 public:
  // Start-up: the program's parts, its window definitions and its end routine, with no window
  // loaded, the loop not started and no shut-down yet. A test prepares each run this way too,
  // handing in parts of its own.
  void Prepare(ProgramParts parts, std::vector<WindowTemplate> templates, Routine end_routine);

  // The routine a binding names, and the maker of a kind of control; null when there is none.
  [[nodiscard]] Routine FindRoutine(std::string_view name) const;
  [[nodiscard]] const ControlMaker* FindMaker(ControlKind kind) const;
  [[nodiscard]] const WindowTemplate* FindTemplate(WindowId id) const;
  // A control's role in a word; empty when the program names none.
  [[nodiscard]] std::string_view RoleOf(ControlId id) const {
    return parts_.roles ? parts_.roles(id) : std::string_view();
  }

  // While the suspension count is above zero, every raised event is dropped. It never goes below
  // zero. SuspendEvents and ResumeEvents also dispatch the waiting messages first.
  [[nodiscard]] bool EventsSuspended() const noexcept { return suspension_ > 0; }
  void RaiseSuspension() noexcept { ++suspension_; }
  void LowerSuspension() noexcept {
    if (suspension_ > 0) --suspension_;
  }

  void MarkLoopStarted() noexcept { loop_started_ = true; }
  [[nodiscard]] bool LoopStarted() const noexcept { return loop_started_; }

  [[nodiscard]] LoadedWindow* FindLoaded(WindowId id) const;
  // The loaded window whose top-level widget this is; null when none is.
  [[nodiscard]] LoadedWindow* FindLoadedOf(const QWidget* top) const;
  [[nodiscard]] bool AnyWindowLoaded() const noexcept { return !loaded_.empty(); }
  void AddLoaded(WindowId id, std::unique_ptr<LoadedWindow> window);
  // Takes the window out of the loaded ones; empty when it was not loaded.
  std::unique_ptr<LoadedWindow> TakeLoaded(WindowId id);
  [[nodiscard]] std::vector<WindowId> LoadedIds() const;
  // The id of one of the loaded windows; the main window's when it is the only one.
  [[nodiscard]] WindowId AnyLoadedId() const { return loaded_.begin()->first; }

  // The end routine runs once at most; a run-time error forgets it so that it never runs.
  void ForgetEndRoutine() noexcept { end_routine_ = nullptr; }
  [[nodiscard]] Routine TakeEndRoutine() noexcept { return std::exchange(end_routine_, nullptr); }

  // True the first time only: the shut-down runs once.
  bool BeginShutDown() noexcept { return !std::exchange(shut_down_, true); }
  void ReleaseTemplates() { templates_.clear(); }

 private:
  std::vector<WindowTemplate> templates_;
  ProgramParts parts_;
  int suspension_ = 0;
  bool loop_started_ = false;
  bool shut_down_ = false;
  Routine end_routine_ = nullptr;
  std::map<WindowId, std::unique_ptr<LoadedWindow>> loaded_;
};

ProgramState& State();

}  // namespace vorlanta
