// SPDX-License-Identifier: MIT
#include "brief_note.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include "toolkit_text.h"

namespace vorlanta::platform {
namespace {

constexpr int kShownForMs = 2500;

// The one note shown now, if any. It is a bubble of its own rather than the toolkit's tooltip,
// which goes away at the next click or focus change: the click that asked for the note is
// often still followed by the window's activation.
QPointer<QLabel>& CurrentNote() {
  static QPointer<QLabel> note;
  return note;
}

QLabel* MakeNote(QWidget* beside, const QString& text) {
  auto* note = new QLabel(text, beside->window(), Qt::ToolTip | Qt::FramelessWindowHint);
  note->setAttribute(Qt::WA_ShowWithoutActivating);
  note->setAttribute(Qt::WA_DeleteOnClose);
  note->setPalette(QToolTip::palette());
  note->setFont(QToolTip::font());
  note->setAutoFillBackground(true);
  note->setFrameShape(QFrame::Box);
  note->setMargin(3);
  note->adjustSize();
  QTimer::singleShot(kShownForMs, note, &QWidget::close);
  return note;
}

}  // namespace

// Just above the control, so the note covers neither it nor what the user looks at next.
void ShowBriefNote(QWidget* beside, const Text& note) {
  if (beside == nullptr) return;
  if (CurrentNote()) CurrentNote()->close();
  QLabel* shown = MakeNote(beside, ToToolkitText(note));
  shown->move(beside->mapToGlobal(QPoint(0, -shown->height() - 2)));
  shown->show();
  CurrentNote() = shown;
}

QString BriefNoteShown() {
  const QLabel* note = CurrentNote();
  return note != nullptr && note->isVisible() ? note->text() : QString();
}

qsizetype CharactersForOthers(const Text& text) {
  return ToForeignText(ToToolkitText(text)).toUcs4().size();
}

}  // namespace vorlanta::platform
