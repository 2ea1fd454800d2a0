#pragma once
// The real main window with every cell holding a value of its own, so that any cell a routine
// touches, or fails to touch, shows.
#include <ostream>
#include <vector>

#include "tests/grid/GridFixture.h"

namespace compose_test {

using namespace grid_test;

struct CellState {
  uint32_t color;
  int32_t note;
  QString hint;
  uint8_t key;
  bool operator==(const CellState&) const = default;
  friend void PrintTo(const CellState& c, std::ostream* os) {
    *os << std::hex << c.color << std::dec << " " << int(c.note) << " \"" << c.hint.toStdString()
        << "\" " << int(c.key);
  }
};

class Compose : public Grid {
 protected:
  // A colour, note, name and key unique to cell n (the colour is none of the palette's).
  static CellState Own(int n) {
    return {0xFF000000u | uint32_t(n + 1), n & 127, QString::number(n), uint8_t(n % 2)};
  }
  void FillOwn() {
    for (int n = 0; n < song::kCellCount; ++n) Set(n, Own(n));
  }
  void Set(int n, const CellState& c) { SetNote(n, c.color, c.note, c.hint, c.key); }
  CellState At(int n) {
    return {cells().Color(n), cells().NoteNumber(n), cells().Hint(n), cells().Key(n)};
  }
  std::vector<CellState> Snapshot() {
    std::vector<CellState> v;
    for (int n = 0; n < song::kCellCount; ++n) v.push_back(At(n));
    return v;
  }
  void ExpectGrid(const std::vector<CellState>& expected, const std::string& what) {
    for (int n = 0; n < song::kCellCount; ++n)
      ASSERT_EQ(At(n), expected[n]) << what << ": " << song::CellName(n).toStdString();
  }
  // Every cell whose colour changes is recorded in order; the panel is still told.
  void SetUp() override {
    Grid::SetUp();
    panel_ = cells().OnColorChange;
    cells().OnColorChange = [this](int n) {
      changed.push_back(n);
      if (panel_) panel_(n);
    };
  }
  void TearDown() override { cells().OnColorChange = panel_; }

  std::vector<int> changed;

 private:
  std::function<void(int)> panel_;
};

}  // namespace compose_test
