#pragma once
// The instruments dialog's tables without its widgets: one assignment record per track row,
// the instrument each track had when the file was opened, and the channel usage that finds
// tracks sharing a channel.
//
// Rows are numbered 1..32 as the dialog's controls are tagged; a file with more note tracks
// gets rows for its first 32, and its later tracks keep the file's own instruments.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace clefwarden {
class TMidiOptions;
}

namespace clefwarden::instruments {

constexpr int kInstrumentRows = 32;
constexpr int32_t kPercussionChannel = 9;
// The percussion row's instrument, one past the 128 General MIDI programs.
constexpr int32_t kPercussion = 128;

struct TTrackInstrument {
  int32_t Channel = 0;  // 0..15
  // 0..127 a General MIDI program, kPercussion the percussion entry, -1 not yet set.
  int32_t Instrument = -1;
  bool Changed = false;  // to be sent
};

struct TchannelUsed {
  int32_t numtracks = 0;
  std::vector<int32_t> tracks;  // track numbers, 1..32
};

// What one row of the dialog shows.
struct TInstrumentRow {
  int32_t Channel = 0;  // 0..15
  bool Percussion = false;
  int32_t Instrument = 0;  // the file's own
};

// The list items of a row: the percussion row's single item, or the 128 program names with the
// file's own instrument marked.
QStringList InstrumentItems(const TInstrumentRow& Row);

class TInstrumentTables {
 public:
  // Every record not yet set, so that the first fill sends every track; 32 rows in use.
  TInstrumentTables();

  // Takes the tracks of a newly opened file: the rows to show, one per track up to 32. Every
  // record whose instrument or channel changes is marked to be sent; the defaults and the
  // channel usage are taken.
  std::vector<TInstrumentRow> Setup(const TMidiOptions& Options);
  // One warning text per channel that several rows use; empties the usage afterwards.
  QStringList SharedChannelWarnings();
  // The user chose item `ItemIndex` in row `Tag`: only that row is to be sent.
  void Choose(int Tag, int ItemIndex);
  // Every row whose list does not show its default is to be sent with the default.
  // `SelectedIndex` holds each visible row's selected item (-1: none); rows without a value
  // (a disabled list) are left alone.
  void SetToAllDefault(const std::vector<std::optional<int>>& SelectedIndex);
  // Every visible row is to be sent (a new output device knows none of them).
  void ReassignAll();
  // No row in use.
  void HideAll() { VisibleTracks = 0; }
  // The rows (1..) whose list follows a program change played back: those on its channel.
  // None for other events and on the percussion channel.
  std::vector<int> RowsFollowing(uint8_t Status) const;
  // Copies of the records of the rows in use.
  QList<TTrackInstrument> UsedRecords() const;

  std::array<TTrackInstrument, kInstrumentRows> TrackInstruments{};
  std::array<int32_t, kInstrumentRows> DefaultInstruments{};
  std::array<TchannelUsed, 16> ChannelUsage{};
  int32_t VisibleTracks = kInstrumentRows;
};

}  // namespace clefwarden::instruments
