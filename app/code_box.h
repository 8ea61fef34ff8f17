// SPDX-License-Identifier: MIT
#pragma once
// The code box: the edit box that shows the markup, with the choice of its form, a checkable
// entry in its context menu that is off whenever the window is loaded and kept for no later run.
// Ticking or unticking it rebuilds the code at once, and every later rebuild asks the box for the
// form chosen, and builds it with the modern form's opening that the box keeps.

#include <memory>

#include "codegen/glow_markup.h"
#include "forms/edit_box_control.h"

class QPoint;

namespace vorlanta {

class CodeBoxControl : public EditBoxControl {
 public:
  CodeBoxControl(WindowId window, const ControlRecord& record, QWidget* parent);

  // The form the next rebuild of the code uses.
  [[nodiscard]] MarkupForm form() const noexcept { return form_; }
  // The modern form's opening, kept from one rebuild to the next.
  [[nodiscard]] ModernOpeningCache& openings() noexcept { return openings_; }

 private:
  CodeBoxControl(WindowId window, const ControlRecord& record, platform::NarrowMultiLineEdit* box);
  void ShowMenu(const QPoint& where);
  void Choose(bool modern);

  platform::NarrowMultiLineEdit* box_;
  MarkupForm form_ = MarkupForm::kClassic;
  ModernOpeningCache openings_;
};

// The edit box maker of this window: the code box, when it has many lines, is a CodeBoxControl,
// with the form's entry in its context menu and a tooltip that points to it; every other box is
// made as it is.
std::unique_ptr<Control> MakeEditBoxOfThisWindow(WindowId window, const ControlRecord& record,
                                                 QWidget* parent);

}  // namespace vorlanta
