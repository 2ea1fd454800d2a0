/*
 * Supplies tests with a probe symbol that records its drawings and with a fixture that assembles
 * one track. Symbols go into an owning list in the order they are added, and staffs are then made
 * over a range of that list. Staffs and the pointers handed back to tests refer to the listed
 * objects, so the list must outlive them. Key, time and options are shared by what is built, so
 * they are set first.
 */
#pragma once
// A track's symbol list built symbol by symbol, and staffs made from it as the sheet makes them.
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/viewer/symbols/SymbolsFixture.h"
#include "viewer/notation/MidiOptions.h"
#include "viewer/notation/TimeSignature.h"
#include "viewer/symbols/BarSymbol.h"
#include "viewer/symbols/ChordSymbol.h"
#include "viewer/symbols/RestSymbol.h"
#include "viewer/symbols/Staff.h"
#include "viewer/symbols/TimeSigSymbol.h"

namespace clefwarden {

// A symbol of a given time and width that counts its drawings and may fail.
class TProbeSymbol : public TMusicSymbol {
 public:
  TProbeSymbol(int starttime, int width, bool fails = false)
      : start_(starttime), width_(width), fails_(fails) {}
  int StartTime() const override { return start_; }
  int MinWidth() const override { return width_; }
  int Width() const override { return width_; }
  void SetWidth(int Value) override { width_ = Value; }
  int AboveStaff() const override { return 0; }
  int BelowStaff() const override { return 0; }
  void Draw(TGraphics& g, TPen& pen, int ytop) const override {
    // Counted before the throw, so a failing draw still shows up in the count.
    ++draws;
    if (fails_) throw std::runtime_error("probe fails");
    g.FillRectangle(CommonVars().Brushes_Black(), 0, ytop, 1, 1);
  }
  mutable int draws = 0;

 private:
  int start_;
  int width_;
  bool fails_;
};

class StaffFixture : public SymbolsFixture {
 protected:
  static constexpr int Quarter = 96;
  static constexpr int Measure = 4 * Quarter;

  void SetUp() override {
    SymbolsFixture::SetUp();
    options.time = &time;
  }

  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto symbol = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, which leaves `symbol` null.
    T* raw = symbol.get();
    symbols.push_back(std::move(symbol));
    return raw;
  }

  // Notes as (number, duration in pulses), all starting at `start`.
  TChordSymbol* AddChord(int start, std::vector<std::pair<int, int>> notes,
                         TClef clef = TClef::Treble) {
    std::vector<TMidiNote> midinotes;
    for (const auto& [number, duration] : notes)
      midinotes.push_back(TMidiNote::Create(start, 0, number, duration));
    // Uses the key held at this moment, so a test wanting another replaces `key` before adding
    // chords.
    return Add<TChordSymbol>(midinotes, *key, time, clef, 0);
  }

  std::unique_ptr<TStaff> MakeStaff(int tracknum = 0, int totaltracks = 1, int fromIndex = 0,
                                    int toIndex = -2) {
    // -2 stands for the last symbol: with nine symbols it becomes 8. Other values pass unchanged,
    // so from 5 to 4 gives an empty staff.
    if (toIndex == -2) toIndex = int(symbols.size()) - 1;
    return std::make_unique<TStaff>(symbols, 1, fromIndex, toIndex, *key, options, tracknum,
                                    totaltracks);
  }

  TTimeSignature time{4, 4, Quarter, 500000};
  std::unique_ptr<TKeySignature> key = std::make_unique<TKeySignature>(0, 0);
  TMidiOptions options;
  TSymbolList symbols;
  TLyricSymbolList lyrics;
};

}  // namespace clefwarden
