// SPDX-License-Identifier: MIT
#include "code_box.h"

#include <QAction>
#include <QMenu>

#include "forms/ids.h"
#include "forms/routine_access.h"
#include "platform/narrow_edit.h"
#include "platform/toolkit_text.h"
#include "routine_names.h"
#include "window_ids.h"

namespace vorlanta {
namespace {

using platform::ToToolkitText;

// Narrow texts, in the GBK code page.
constexpr std::string_view kModernEntry =
    "\xCF\xD6\xB4\xFA\xE4\xAF\xC0\xC0\xC6\xF7\xB8\xF1\xCA\xBD(&M)";  // 现代浏览器格式(&M)
// 默认代码只在旧浏览器里发光；现代浏览器请用右键菜单的“现代浏览器格式”。
constexpr std::string_view kCodeBoxTip =
    "\xC4\xAC\xC8\xCF\xB4\xFA\xC2\xEB\xD6\xBB\xD4\xDA\xBE\xC9\xE4\xAF\xC0\xC0\xC6\xF7\xC0\xEF"
    "\xB7\xA2\xB9\xE2\xA3\xBB\xCF\xD6\xB4\xFA\xE4\xAF\xC0\xC0\xC6\xF7\xC7\xEB\xD3\xC3\xD3\xD2"
    "\xBC\xFC\xB2\xCB\xB5\xA5\xB5\xC4\xA1\xB0\xCF\xD6\xB4\xFA\xE4\xAF\xC0\xC0\xC6\xF7\xB8\xF1"
    "\xCA\xBD\xA1\xB1\xA1\xA3";

}  // namespace

// The widget is made here and handed to the private constructor, so that the base class and box_
// hold the same object, box_ with its multi-line type.
CodeBoxControl::CodeBoxControl(WindowId window, const ControlRecord& record, QWidget* parent)
    : CodeBoxControl(window, record, new platform::NarrowMultiLineEdit(parent)) {}

CodeBoxControl::CodeBoxControl(WindowId window, const ControlRecord& record,
                               platform::NarrowMultiLineEdit* box)
    : EditBoxControl(window, record, box), box_(box) {
  box->setToolTip(ToToolkitText(kCodeBoxTip));
  // With this policy the widget emits customContextMenuRequested instead of opening its own menu;
  // without it ShowMenu would not run.
  box->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(box, &QWidget::customContextMenuRequested, this, &CodeBoxControl::ShowMenu);
}

// The box's own menu (undo, copy, paste, select all and the rest), then the form's entry.
void CodeBoxControl::ShowMenu(const QPoint& where) {
  // The caller owns the menu Qt returns; exec blocks until it closes, so it outlives the call to
  // Choose.
  const std::unique_ptr<QMenu> menu(box_->createStandardContextMenu(where));
  menu->addSeparator();
  QAction* modern = menu->addAction(ToToolkitText(kModernEntry));
  modern->setCheckable(true);
  // Set before toggled is connected: otherwise opening the menu with the modern form chosen would
  // itself start a rebuild.
  modern->setChecked(form_ == MarkupForm::kModern);
  connect(modern, &QAction::toggled, this, &CodeBoxControl::Choose);
  // The position of a scroll area's menu request is relative to its viewport, so the viewport maps
  // it.
  menu->exec(box_->viewport()->mapToGlobal(where));
}

// The rebuild goes through the routine that the definition binds, as every other event does.
void CodeBoxControl::Choose(bool modern) {
  // Stored before the routine runs, because RegenerateCode reads it back through form().
  form_ = modern ? MarkupForm::kModern : MarkupForm::kClassic;
  RunRoutine(routine::kRegenerateCode);
}

std::unique_ptr<Control> MakeEditBoxOfThisWindow(WindowId window, const ControlRecord& record,
                                                 QWidget* parent) {
  // Both tests are needed: CodeBoxControl always creates a multi-line widget, so a single-line
  // record with this id goes to MakeEditBox.
  if (record.id == ids::编辑框6 && record.As<EditBoxProperties>().multi_line) {
    return std::make_unique<CodeBoxControl>(window, record, parent);
  }
  return MakeEditBox(window, record, parent);
}

}  // namespace vorlanta
