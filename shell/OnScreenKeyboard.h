#pragma once
// One key of the on-screen piano keyboard: a coloured button that paints itself in its colour
// whatever the window's style, and reports mouse presses and releases of any mouse button.
//
// GUI thread only.
#include <QWidget>
#include <cstdint>

#include "ui/Events.h"

class TFormMain;

inline constexpr uint32_t kKeyWhite = 0xFFFFFFFF;
inline constexpr uint32_t kKeyBlack = 0xFF000000;
inline constexpr uint32_t kKeyGrey = 0xFF778899;  // light slate grey: the note sounds

namespace keyboard {

inline constexpr int kFirstKey = 24;
inline constexpr int kLastKey = 96;
inline constexpr int kPanelWidth = 1100;
inline constexpr int kPanelHeight = 100;
inline constexpr int kSlidersWidth = 198;
inline constexpr int kWhiteWidth = 21;
inline constexpr int kBlackWidth = 18;
inline constexpr int kBlackHeight = 66;

constexpr bool IsBlack(int note) {
  const int k = note % 12;
  return k == 1 || k == 3 || k == 6 || k == 8 || k == 10;
}
constexpr uint32_t RestingColor(int note) {
  return IsBlack(note) ? kKeyBlack : kKeyWhite;
}
// Where key `note` (24 to 96) sits on the keyboard panel.
constexpr int KeyLeft(int note) {
  int whites = 0;
  for (int n = kFirstKey; n < note; ++n) whites += IsBlack(n) ? 0 : 1;
  return kSlidersWidth + whites * kWhiteWidth - (IsBlack(note) ? kBlackWidth / 2 : 0);
}
// "MIDI Note #60" and "C4" on two lines: the note named as the cells name it.
QString KeyHint(int note);

// The 73 keys on the keyboard panel, wired to the window's mouse handlers.
void CreateKeys(TFormMain& form, QWidget* panelKeys);
// The application's one key filter for the window's shortcuts; installed once.
void InstallKeyFilter(TFormMain& form);

}  // namespace keyboard

class TColorButton : public QWidget {
  Q_OBJECT
 public:
  TColorButton(QWidget* parent, const QString& name);

  uint32_t Color() const { return color_; }
  void SetColor(uint32_t argb);
  int Tag = 0;
  ui::Handler OnMouseDown;
  ui::Handler OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  uint32_t color_ = kKeyWhite;
};
