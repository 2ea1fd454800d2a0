#pragma once
// The two lyric dialogs of the score program, created with the other forms at start-up.
#include <QWidget>

namespace clefwarden {

class TFormAddLyrics : public QWidget {
  Q_OBJECT
 public:
  explicit TFormAddLyrics(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(QStringLiteral("FormAddLyrics"));
  }
};

class TFormAddToM : public QWidget {
  Q_OBJECT
 public:
  explicit TFormAddToM(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(QStringLiteral("FormAddToM"));
  }
};

}  // namespace clefwarden
