#include "viewer/layout/SheetQuestion.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

#include "ui/DialogService.h"

namespace clefwarden {

namespace {

// Room kept between the pointer and the box, and what a window frame may add above the box.
constexpr int kPointerGap = 24;
constexpr int kFrameAllowance = 40;

}  // namespace

QPoint QuestionPlaceAwayFrom(QPoint pointer, QSize box, const QRect& work) {
  // Centred under the pointer, or above it where the screen has no room below; never over it,
  // so that a click meant for what stood there (a hurried double click) answers nothing.
  int left = pointer.x() - box.width() / 2;
  left = std::max(work.left(), std::min(left, work.right() + 1 - box.width()));
  int top = pointer.y() + kPointerGap;
  if (top + box.height() + kFrameAllowance > work.bottom() + 1)
    top = pointer.y() - kPointerGap - kFrameAllowance - box.height();
  return {left, std::max(work.top(), top)};
}

bool AskSheetQuestion(const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Message"), text,
                  QMessageBox::Yes | QMessageBox::No);
  box.button(QMessageBox::Yes)->setObjectName(QStringLiteral("Yes"));
  box.button(QMessageBox::No)->setObjectName(QStringLiteral("No"));
  const QPoint pointer = QCursor::pos();
  if (const QScreen* screen = QGuiApplication::screenAt(pointer)) {
    box.ensurePolished();
    box.move(QuestionPlaceAwayFrom(pointer, box.sizeHint(), screen->availableGeometry()));
  }
  return ui::Dialogs().ExecModal(box, text) == QMessageBox::Yes;
}

void ShowSheetMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                      const QString& reason) {
  QMessageBox box(icon, QStringLiteral("Message"), text, QMessageBox::Ok, owner);
  if (!reason.isEmpty()) box.setInformativeText(reason);
  ui::Dialogs().ExecModal(box, text);
}

}  // namespace clefwarden
