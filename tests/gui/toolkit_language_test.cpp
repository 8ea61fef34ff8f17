// SPDX-License-Identifier: MIT
// The toolkit's own texts speak the window's language: the edit boxes' context menus, the colour
// dialog and the message box's button are Chinese, as the window's own texts are.
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <memory>

#include "window_fixture.h"

namespace vorlanta::testing {
namespace {

// A text as the user reads it: no mnemonic marks ("(&U)", "&"), no shortcut after a tab.
QString Readable(QString text) {
  text = text.section(QLatin1Char('\t'), 0, 0);
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  text.remove(QLatin1Char('&'));
  return text.trimmed();
}

// An English word in it (a name such as HTML or Hue is none).
bool HasEnglishWord(const QString& text) {
  return Readable(text).contains(QRegularExpression(QStringLiteral("[A-Za-z][a-z]{3,}")));
}

// Chinese: an ideograph in it, and no English word.
bool IsChinese(const QString& text) {
  return Readable(text).contains(QRegularExpression(QStringLiteral("\\p{Han}"))) &&
         !HasEnglishWord(text);
}

QStringList MenuTexts(QWidget* box) {
  std::unique_ptr<QMenu> menu;
  if (auto* text_box = qobject_cast<QTextEdit*>(box)) {
    menu.reset(text_box->createStandardContextMenu());
  } else if (auto* line = qobject_cast<QLineEdit*>(box)) {
    menu.reset(line->createStandardContextMenu());
  }
  QStringList texts;
  if (menu == nullptr) return texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  return texts;
}

using ToolkitLanguageTest = WindowTest;

TEST_F(ToolkitLanguageTest, TheEditBoxesContextMenusAreChinese) {
  for (const ShownControl id : {ids::编辑框1, ids::编辑框5, ids::编辑框6}) {
    const QStringList texts = MenuTexts(WidgetOf(id));
    EXPECT_GE(texts.size(), 6) << id;  // undo, redo, cut, copy, paste, select all
    for (const QString& text : texts) {
      EXPECT_TRUE(IsChinese(text)) << id << ": " << text.toStdString();
    }
  }
}

TEST_F(ToolkitLanguageTest, TheColourDialogIsChinese) {
  QColorDialog dialog(Qt::green);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  EXPECT_TRUE(IsChinese(dialog.windowTitle())) << dialog.windowTitle().toStdString();
  const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
  ASSERT_GE(buttons.size(), 4);  // pick a screen colour, add a custom colour, OK, cancel
  for (const QPushButton* button : buttons) {
    EXPECT_TRUE(IsChinese(button->text())) << button->text().toStdString();
  }
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    EXPECT_FALSE(HasEnglishWord(label->text())) << label->text().toStdString();
  }
}

TEST_F(ToolkitLanguageTest, TheMessageBoxsOkButtonIsChinese) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("错误"), QStringLiteral("x"),
                  QMessageBox::Ok);
  const QAbstractButton* ok = box.button(QMessageBox::Ok);
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(IsChinese(ok->text())) << ok->text().toStdString();
}

}  // namespace
}  // namespace vorlanta::testing
