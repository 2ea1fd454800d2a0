#pragma once
// The 32 step lights above the grid: four per box, light q of box b covering steps 4q-3 to 4q.
// GUI thread only.
#include <QWidget>
#include <array>
#include <cstdint>

inline constexpr uint32_t kStepDark = 0xFF8B0000;
inline constexpr uint32_t kStepLit = 0xFFFF0000;

class TStepLights : public QWidget {
 public:
  explicit TStepLights(QWidget* parent);

  uint32_t Color(int box, int quarter) const { return colors_[Index(box, quarter)]; }
  void SetColor(int box, int quarter, uint32_t argb);
  void SetAll(uint32_t argb);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static int Index(int box, int quarter) { return (box - 1) * 4 + (quarter - 1); }
  QRect LightRect(int index) const;
  std::array<uint32_t, 32> colors_;
};
