#pragma once
// The note grid: 2048 cells, the one store of the song's notes (song::Song holds them).
//
// Numbering. Main cell of track t (1..12), box b (1..8), step s (1..16):
//   n = (b-1)*192 + (t-1)*16 + (s-1), 0..1535.
// Off-beat cell of track t (5..8): n = 1536 + (b-1)*64 + (t-5)*16 + (s-1), 1536..2047.
// A cell's colour is its state; the main cells of tracks 1 to 4 also carry a note number, a note
// name (shown as their tooltip) and a key (0 major, 1 minor).
//
// A cell keeps any note number a file or a root change gives it, so that saving and moving the
// root back return it as it was; only the MIDI notes 0 to 127 sound (IsMidiNote).
//
// Threads: the colours may be read from any thread (the sequencer tick, the MIDI export); every
// write, and every read of the other values, happens on the GUI thread. A colour is stored with
// release order after the cell's note, name and key, so a reader that loads a note colour with
// acquire order also sees the note that belongs to it. A store that one thread owns alone (a
// project value handed to the file thread once it is made) may be moved and read there.
#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <array>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <functional>

namespace song {

inline constexpr int kCellCount = 2048;
inline constexpr int kMainCellCount = 1536;
inline constexpr int kTracks = 12;
inline constexpr int kBoxes = 8;
inline constexpr int kSteps = 16;

// The seven colours, as the project file stores them.
inline constexpr uint32_t kCadetBlue = 0xFF5F9EA0;  // empty main cell
inline constexpr uint32_t kYellow = 0xFFFFFF00;     // pending: waits for its note
inline constexpr uint32_t kLime = 0xFF00FF00;       // note
inline constexpr uint32_t kFuchsia = 0xFFFF00FF;    // strummed chord note; off-beat hit
inline constexpr uint32_t kSkyBlue = 0xFF87CEEB;    // rest; silenced off-beat hit
inline constexpr uint32_t kAqua = 0xFF00FFFF;       // drum hit
inline constexpr uint32_t kTomato = 0xFFFF6347;     // empty off-beat cell

enum class RowKind : uint8_t {
  Melodic,  // main rows of tracks 1, 2 and 4
  Chord,    // main row of track 3
  Drum,     // main rows of tracks 5 to 12
  OffBeat,  // second rows of tracks 5 to 8
};

struct CellPlace {
  int track;
  int box;
  int step;
  bool offBeat;
};

constexpr int MainCellNr(int track, int box, int step) {
  return (box - 1) * 192 + (track - 1) * 16 + (step - 1);
}
constexpr int OffBeatCellNr(int track, int box, int step) {
  return kMainCellCount + (box - 1) * 64 + (track - 5) * 16 + (step - 1);
}
constexpr bool IsCellNr(int n) {
  return n >= 0 && n < kCellCount;
}

// Track, box and step of cell n (0..2047).
constexpr CellPlace PlaceOf(int n) {
  if (n < kMainCellCount) return {(n % 192) / 16 + 1, n / 192 + 1, n % 16 + 1, false};
  const int m = n - kMainCellCount;
  return {(m % 64) / 16 + 5, m / 64 + 1, m % 16 + 1, true};
}

constexpr RowKind RowKindOf(int n) {
  if (n >= kMainCellCount) return RowKind::OffBeat;
  const int k = n % 192;
  if (k >= 64) return RowKind::Drum;
  return (k >= 32 && k < 48) ? RowKind::Chord : RowKind::Melodic;
}

// Main cells of tracks 1 to 4: the cells that carry a note, a name and a key.
constexpr bool IsNoteCell(int n) {
  return n >= 0 && n < kMainCellCount && n % 192 < 64;
}

constexpr uint32_t EmptyColor(int n) {
  return n >= kMainCellCount ? kTomato : kCadetBlue;
}

// The colour a click gives a cell of this row kind.
uint32_t ToggledColor(RowKind kind, uint32_t color);
// Whether this colour counts as a note or hit on this row kind.
constexpr bool CountsAsUsed(RowKind kind, uint32_t color) {
  switch (kind) {
    case RowKind::Melodic:
      return color == kLime;
    case RowKind::Chord:
      return color == kLime || color == kFuchsia;
    case RowKind::Drum:
      return color == kAqua;
    case RowKind::OffBeat:
      return color == kFuchsia;
  }
  return false;
}

// "a1" .. "h192" for main cells, "a65_" .. "h128_" for off-beat cells ("B65_" for cell 1600).
QString CellName(int n);
// The holder panel of a main cell of tracks 1 to 4 ("a1_" .. "h64_"); empty for other cells.
QString HolderName(int n);
// Whether a cell's note number is a MIDI note, the only ones that are played or exported.
constexpr bool IsMidiNote(int32_t note) {
  return note >= 0 && note <= 127;
}
// How main cell n of tracks 1 to 4 with this colour and note plays: a note cell (CountsAsUsed)
// sounds its note when that is a MIDI note; a rest, and a note cell with any other number, end
// the track's sounding note.
constexpr bool SoundsNote(int n, uint32_t color, int32_t note) {
  return CountsAsUsed(RowKindOf(n), color) && IsMidiNote(note);
}
constexpr bool EndsNote(int n, uint32_t color, int32_t note) {
  return color == kSkyBlue || (CountsAsUsed(RowKindOf(n), color) && !IsMidiNote(note));
}

// Name of a note number: "C0" for 12 .. "G9# / A9b" for 128; empty for 0 .. 11; for any other
// number a text that says the cell keeps it but plays nothing.
QString NoteNames(int note);

// The cells and their values. Indexes are cell numbers 0..2047; callers check the range.
class TNoteCells {
 public:
  // No other thread sees a store before it is made: plain stores will do.
  TNoteCells() {
    for (int n = 0; n < kCellCount; ++n) {
      color_[n].store(EmptyColor(n), std::memory_order_relaxed);
      note_[n].store(0, std::memory_order_relaxed);
      key_[n].store(0, std::memory_order_relaxed);
    }
  }
  // A copy takes the colours, notes, keys and hints, never the listener: a copied cell store
  // starts without one, and an assigned one keeps its own and hears of every colour that
  // changed. GUI thread.
  TNoteCells(const TNoteCells& other) : TNoteCells() { Assign(other); }
  TNoteCells& operator=(const TNoteCells& other) {
    if (this != &other) Assign(other);
    return *this;
  }
  // A move makes a new store from one its caller owns alone (a project value on its way to the
  // file thread), so it may run on any thread; `other` keeps its cells but loses its hints.
  TNoteCells(TNoteCells&& other) noexcept;
  TNoteCells& operator=(TNoteCells&& other) {
    if (this != &other) Take(std::move(other));
    return *this;
  }
  // Equal when every cell has the same colour, note, key and hint. GUI thread.
  bool operator==(const TNoteCells& other) const;

  // Any thread.
  uint32_t Color(int n) const {
    assert(IsCellNr(n));
    return color_[n].load(std::memory_order_acquire);
  }
  // Note number (the holder panel's tag) and key; meaningful on the note cells.
  int32_t NoteNumber(int n) const {
    assert(IsCellNr(n));
    return note_[n].load(std::memory_order_relaxed);
  }
  uint8_t Key(int n) const {
    assert(IsCellNr(n));
    return key_[n].load(std::memory_order_relaxed);
  }

  // GUI thread.
  const QString& Hint(int n) const {
    assert(IsCellNr(n));
    return hint_[n];
  }
  // A changed colour tells OnColorChange, which redraws the cell.
  void SetColor(int n, uint32_t argb) {
    AssertGuiThread();
    assert(IsCellNr(n));
    if (color_[n].load(std::memory_order_relaxed) == argb) return;
    color_[n].store(argb, std::memory_order_release);
    if (OnColorChange) OnColorChange(n);
  }
  void SetNoteNumber(int n, int32_t note) {
    AssertGuiThread();
    assert(IsCellNr(n));
    note_[n].store(note, std::memory_order_relaxed);
  }
  void SetKey(int n, uint8_t key) {
    AssertGuiThread();
    assert(IsCellNr(n));
    key_[n].store(key, std::memory_order_relaxed);
  }
  void SetHint(int n, const QString& hint) {
    AssertGuiThread();
    assert(IsCellNr(n));
    hint_[n] = hint;
  }
  // The note number with its name as the hint, as the grid shows a note cell.
  void SetNote(int n, int32_t note) {
    SetNoteNumber(n, note);
    SetHint(n, NoteNames(note));
  }

  std::function<void(int n)> OnColorChange;

 private:
  void Assign(const TNoteCells& other);
  void Take(TNoteCells&& other);  // as Assign, moving the hints out of `other`
  void AssignValues(const TNoteCells& other);
  static void AssertGuiThread() {
    Q_ASSERT(!QCoreApplication::instance() ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
  }

  std::array<std::atomic<uint32_t>, kCellCount> color_;
  std::array<std::atomic<int32_t>, kCellCount> note_;
  std::array<std::atomic<uint8_t>, kCellCount> key_;
  std::array<QString, kCellCount> hint_;
};

}  // namespace song
