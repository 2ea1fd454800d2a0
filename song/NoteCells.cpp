/*
 * Works out cell colours, cell names and note names, and copies or compares whole tables of cells.
 * A cell's note, key and colour are atomics, so they are copied one value at a time, while the
 * hints are plain values handled on the GUI thread. Bulk assignment replaces the hints first and
 * then, cell by cell, stores note and key ahead of the colour.
 */
#include "song/NoteCells.h"

namespace song {

// Gives the colour that follows the current one in a row of this kind. A chord cell alternates
// between yellow and sky blue, and lime enters through fuchsia: lime, fuchsia, sky blue, yellow.
// Only chord rows leave an unlisted colour as it is; the other kinds turn it into their own on
// colour.
uint32_t ToggledColor(RowKind kind, uint32_t color) {
  switch (kind) {
    case RowKind::Melodic:
      return (color == kYellow || color == kLime) ? kSkyBlue : kYellow;
    case RowKind::Chord:
      if (color == kCadetBlue || color == kSkyBlue) return kYellow;
      if (color == kLime) return kFuchsia;
      if (color == kYellow || color == kFuchsia) return kSkyBlue;
      return color;
    case RowKind::Drum:
      return color == kAqua ? kSkyBlue : kAqua;
    case RowKind::OffBeat:
      return color == kFuchsia ? kSkyBlue : kFuchsia;
  }
  return color;
}

QString CellName(int n) {
  if (!IsCellNr(n)) return {};
  // This cell has a fixed name that does not follow the letter and index pattern below.
  if (n == 1600) return QStringLiteral("B65_");
  const CellPlace p = PlaceOf(n);
  const QChar letter(u'a' + (p.box - 1));
  // Tracks count from 1 with 16 steps each: box 2, track 3, step 5 gives 2 * 16 + 5 = 37, so
  // "b37", or "b37_" off the beat.
  const int index = (p.track - 1) * 16 + p.step;
  return p.offBeat ? QStringLiteral("%1%2_").arg(letter).arg(index)
                   : QStringLiteral("%1%2").arg(letter).arg(index);
}

QString HolderName(int n) {
  return IsNoteCell(n) ? CellName(n) + u'_' : QString();
}

// Atomics cannot be moved, so only the hints are taken over and the other table keeps its notes,
// keys and colours. Relaxed order is enough because no other thread can see this object yet.
TNoteCells::TNoteCells(TNoteCells&& other) noexcept : hint_(std::move(other.hint_)) {
  for (int n = 0; n < kCellCount; ++n) {
    note_[n].store(other.note_[n].load(std::memory_order_relaxed), std::memory_order_relaxed);
    key_[n].store(other.key_[n].load(std::memory_order_relaxed), std::memory_order_relaxed);
    color_[n].store(other.color_[n].load(std::memory_order_relaxed), std::memory_order_relaxed);
  }
}

void TNoteCells::Assign(const TNoteCells& other) {
  AssertGuiThread();
  hint_ = other.hint_;
  AssignValues(other);
}

// Like Assign, but takes over the hints instead of copying them; the other values are still
// copied.
void TNoteCells::Take(TNoteCells&& other) {
  AssertGuiThread();
  hint_ = std::move(other.hint_);
  AssignValues(other);
}

// The hints are GUI-thread values: only the colours need to come after the notes and keys.
void TNoteCells::AssignValues(const TNoteCells& other) {
  // The order holds within each cell, not across the table: while the loop runs, lower cells are
  // new and higher ones still old.
  for (int n = 0; n < kCellCount; ++n) {
    note_[n].store(other.note_[n].load(std::memory_order_relaxed), std::memory_order_relaxed);
    key_[n].store(other.key_[n].load(std::memory_order_relaxed), std::memory_order_relaxed);
    SetColor(n, other.color_[n].load(std::memory_order_relaxed));
  }
}

bool TNoteCells::operator==(const TNoteCells& other) const {
  AssertGuiThread();
  // Hints count as well, so two tables with equal notes, keys and colours still differ if one hint
  // does.
  for (int n = 0; n < kCellCount; ++n)
    if (Color(n) != other.Color(n) || NoteNumber(n) != other.NoteNumber(n) ||
        Key(n) != other.Key(n) || Hint(n) != other.Hint(n))
      return false;
  return true;
}

namespace {

struct NoteNameTable {
  static constexpr int kFirst = 12;
  static constexpr int kLast = 128;
  std::array<QString, kLast - kFirst + 1> names;

  NoteNameTable() {
    static const char* const kOctave[12] = {
        "C%1",         "C%1# / D%1b", "D%1",         "D%1# / E%1b", "E%1",         "F%1",
        "F%1# / G%1b", "G%1",         "G%1# / A%1b", "A%1",         "A%1# / B%1b", "B%1"};
    // Note 60 gives 60 % 12 = 0 and 60 / 12 - 1 = 4, so "C4"; 61 gives "C4# / D4b", as arg fills
    // in both %1 marks. MidiNoteName numbers octaves one lower and calls 60 "C3".
    for (int note = kFirst; note <= kLast; ++note)
      names[note - kFirst] = QString::fromLatin1(kOctave[note % 12]).arg(note / 12 - 1);
  }
};

}  // namespace

QString NoteNames(int note) {
  static const NoteNameTable table;
  if (note >= NoteNameTable::kFirst && note <= NoteNameTable::kLast)
    return table.names[note - NoteNameTable::kFirst];
  // Notes 0 to 11 have no name and give an empty text, while negative numbers and those above 128
  // reach the message below.
  if (note >= 0 && note < NoteNameTable::kFirst) return {};
  // A number kept from a file or a root change: the tooltip says why the cell is silent.
  return QStringLiteral("Note %1 (no MIDI note, not played)").arg(note);
}

}  // namespace song
