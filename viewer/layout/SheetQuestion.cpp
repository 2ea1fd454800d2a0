#include "viewer/layout/SheetQuestion.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "ui/DialogService.h"

namespace clefwarden {

bool AskSheetQuestion(const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Message"), text,
                  QMessageBox::Yes | QMessageBox::No);
  box.button(QMessageBox::Yes)->setObjectName(QStringLiteral("Yes"));
  box.button(QMessageBox::No)->setObjectName(QStringLiteral("No"));
  return ui::Dialogs().ExecModal(box, text) == QMessageBox::Yes;
}

void ShowSheetMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                      const QString& reason) {
  QMessageBox box(icon, QStringLiteral("Message"), text, QMessageBox::Ok, owner);
  if (!reason.isEmpty()) box.setInformativeText(reason);
  ui::Dialogs().ExecModal(box, text);
}

}  // namespace clefwarden
