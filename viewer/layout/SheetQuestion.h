#pragma once
// The sheet's message boxes, captioned "Message" and shown through the dialog service.
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace clefwarden {

// A question with Yes and No buttons (object names "Yes" and "No"), placed near the pointer but
// never under it. Closing it any other way answers No.
bool AskSheetQuestion(const QString& text);

// Where a box of `size` stands near the pointer inside the work area, the pointer outside it.
QPoint QuestionPlaceAwayFrom(QPoint pointer, QSize size, const QRect& work);

// A message with an OK button over `owner`; `reason`, the system's own words for a failure,
// stands under the text when there is one.
void ShowSheetMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                      const QString& reason = {});

}  // namespace clefwarden
