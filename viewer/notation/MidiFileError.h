#pragma once
// The errors that end the reading of a header or a chunk (inside the notation model only).
#include <QString>

namespace clefwarden {

struct EMidiFormat {
  explicit EMidiFormat(QString t, bool closeFirst = false)
      : text(std::move(t)), closeInvalidFirst(closeFirst) {}
  QString text;
  bool closeInvalidFirst;
};

// No "MTrk" where a chunk should begin: the file is refused at once.
struct ETrackHeaderMissing : EMidiFormat {
  using EMidiFormat::EMidiFormat;
};

}  // namespace clefwarden
