// SPDX-License-Identifier: MIT
#include "markup_form_choice.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>

#include "forms/edit_box_control.h"
#include "forms/ids.h"
#include "forms/routine_access.h"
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

MarkupForm g_form = MarkupForm::kClassic;

// The rebuild goes through the routine that the definition binds, as every other event does.
void Choose(bool modern) {
  g_form = modern ? MarkupForm::kModern : MarkupForm::kClassic;
  RunRoutine(routine::kRegenerateCode);
}

// The box's own menu (undo, copy, paste, select all and the rest), then the form's entry.
void ShowMenu(QTextEdit* box, const QPoint& where) {
  const std::unique_ptr<QMenu> menu(box->createStandardContextMenu(where));
  menu->addSeparator();
  QAction* modern = menu->addAction(ToToolkitText(kModernEntry));
  modern->setCheckable(true);
  modern->setChecked(g_form == MarkupForm::kModern);
  QObject::connect(modern, &QAction::toggled, &Choose);
  menu->exec(box->viewport()->mapToGlobal(where));
}

void OfferFormChoice(QTextEdit* box) {
  g_form = MarkupForm::kClassic;
  box->setToolTip(ToToolkitText(kCodeBoxTip));
  box->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(box, &QWidget::customContextMenuRequested, box,
                   [box](const QPoint& where) { ShowMenu(box, where); });
}

}  // namespace

MarkupForm ChosenMarkupForm() { return g_form; }

std::unique_ptr<Control> MakeEditBoxOfThisWindow(WindowId window, const ControlRecord& record,
                                                 QWidget* parent) {
  std::unique_ptr<Control> control = MakeEditBox(window, record, parent);
  if (control && record.id == ids::编辑框6) {
    if (auto* box = qobject_cast<QTextEdit*>(control->widget())) OfferFormChoice(box);
  }
  return control;
}

}  // namespace vorlanta
