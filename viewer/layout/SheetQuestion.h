#pragma once
// The sheet's Yes/No question: a question box captioned "Message" with Yes and No buttons
// (object names "Yes" and "No"), shown through the dialog service. Closing it any other way
// answers No.
#include <QString>

namespace clefwarden {

bool AskSheetQuestion(const QString& text);

}  // namespace clefwarden
