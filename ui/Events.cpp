#include "ui/Events.h"

#include "ui/DialogService.h"

namespace ui {

void ShowException(const QString& text) {
  try {
    Dialogs().ShowMessage(text);
  } catch (...) {
    // Nothing more can be done for an error raised while reporting one.
  }
}

}  // namespace ui
