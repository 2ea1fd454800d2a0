/*
 * Keeps the instrument and channel of each visible track row, with its default and a flag for rows
 * that changed. Setup fills these tables from the options and counts the tracks on each channel;
 * SharedChannelWarnings then uses up those counts. The later calls work on the rows Setup made
 * visible, changing instruments or flags, and UsedRecords hands out the result. Arrays are indexed
 * from 0, while the row numbers taken by Choose and returned by RowsFollowing start at 1.
 */
#include "viewer/instruments/InstrumentTables.h"

#include <algorithm>

#include "viewer/notation/InstList.h"
#include "viewer/notation/MidiOptions.h"

namespace clefwarden::instruments {

namespace {

const QString kDefaultMark = QStringLiteral(" (Default)");

QString Name(int Instrument) {
  const std::string_view name = kInstrumentNames[static_cast<size_t>(Instrument)];
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// A list shorter than the track list reads as 0 for the missing entries instead of being indexed
// past its end.
template <class T>
int32_t Entry(const std::vector<T>& Values, size_t Index) {
  return Index < Values.size() ? static_cast<int32_t>(Values[Index]) : 0;
}

}  // namespace

// For a row that is not percussion, an item's position equals its program number, so a list index
// can be used as an instrument. A percussion row has a single item.
QStringList InstrumentItems(const TInstrumentRow& Row) {
  if (Row.Percussion) return {Name(kPercussion) + kDefaultMark};
  QStringList items;
  for (int program = 0; program < kPercussion; ++program)
    items << (program == Row.Instrument ? Name(program) + kDefaultMark : Name(program));
  return items;
}

// Setup clamps instruments to 0 or more, so -1 matches none of them and the first Setup flags
// every visible row as changed.
TInstrumentTables::TInstrumentTables() {
  for (TTrackInstrument& record : TrackInstruments) record.Instrument = -1;
}

std::vector<TInstrumentRow> TInstrumentTables::Setup(const TMidiOptions& Options) {
  // Counts left from an earlier Setup would otherwise add up with the new ones and report sharing
  // that no longer exists.
  for (TchannelUsed& usage : ChannelUsage) usage = {};
  VisibleTracks = static_cast<int32_t>(std::min<size_t>(Options.tracks.size(), kInstrumentRows));
  std::vector<TInstrumentRow> rows;
  for (int i = 0; i < VisibleTracks; ++i) {
    TTrackInstrument& record = TrackInstruments[static_cast<size_t>(i)];
    TInstrumentRow row;
    // Values out of range would index past the tables or reach the device.
    row.Channel = std::clamp(Entry(Options.channels, static_cast<size_t>(i)), 0, 15);
    row.Percussion = row.Channel == kPercussionChannel;
    row.Instrument = row.Percussion ? kPercussion
                                    : std::clamp(Entry(Options.instruments, static_cast<size_t>(i)),
                                                 0, kPercussion);
    // Compared before the record is overwritten below; after that the old values are gone and no
    // row would count as changed.
    record.Changed = record.Instrument != row.Instrument || record.Channel != row.Channel;
    record.Instrument = row.Instrument;
    record.Channel = row.Channel;
    rows.push_back(row);

    DefaultInstruments[static_cast<size_t>(i)] = record.Instrument;
    TchannelUsed& usage = ChannelUsage[static_cast<size_t>(record.Channel)];
    ++usage.numtracks;
    usage.tracks.push_back(i + 1);
  }
  return rows;
}

// Reports each channel that several tracks share, numbering channels from 1: rows 2 and 5 on
// channel 3 give "Channel 4 is used by multiple tracks (2, 5)." Every channel's usage is cleared
// on the way, so a second call returns nothing until Setup runs again.
QStringList TInstrumentTables::SharedChannelWarnings() {
  QStringList warnings;
  for (int channel = 0; channel < 16; ++channel) {
    TchannelUsed& usage = ChannelUsage[static_cast<size_t>(channel)];
    if (usage.numtracks > 1) {
      QStringList tracks;
      for (int32_t track : usage.tracks) tracks << QString::number(track);
      warnings << QStringLiteral("Channel %1 is used by multiple tracks (%2).")
                          .arg(channel + 1)
                          .arg(tracks.join(QStringLiteral(", "))) +
                      QStringLiteral(
                          "\nInstrument change for this channel affects all these "
                          "tracks.");
    }
    usage = {};
  }
  return warnings;
}

// Leaves at most one row flagged: the flags of all other visible rows are cleared. A Tag outside 1
// to VisibleTracks changes no instrument but still clears the flags.
void TInstrumentTables::Choose(int Tag, int ItemIndex) {
  for (int track = 1; track <= VisibleTracks; ++track) {
    TTrackInstrument& record = TrackInstruments[static_cast<size_t>(track - 1)];
    record.Changed = track == Tag;
    if (track == Tag) record.Instrument = ItemIndex;
  }
}

void TInstrumentTables::SetToAllDefault(const std::vector<std::optional<int>>& SelectedIndex) {
  for (int i = 0; i < VisibleTracks && static_cast<size_t>(i) < SelectedIndex.size(); ++i) {
    // A row without a selection keeps both its instrument and its earlier flag.
    if (!SelectedIndex[static_cast<size_t>(i)]) continue;
    TTrackInstrument& record = TrackInstruments[static_cast<size_t>(i)];
    const int32_t defaultInstrument = DefaultInstruments[static_cast<size_t>(i)];
    // The selection decides, not the record. With default 40, a selection of 25 flags the row and
    // stores 40; a selection of 40 clears the flag and leaves the record's instrument alone.
    record.Changed = *SelectedIndex[static_cast<size_t>(i)] != defaultInstrument;
    if (record.Changed) record.Instrument = defaultInstrument;
  }
}

// Flags every visible row, even where the instrument is the same as before.
void TInstrumentTables::ReassignAll() {
  for (int i = 0; i < VisibleTracks; ++i) TrackInstruments[static_cast<size_t>(i)].Changed = true;
}

std::vector<int> TInstrumentTables::RowsFollowing(uint8_t Status) const {
  std::vector<int> rows;
  // Only a MIDI program change passes; its low four bits are the channel, so 0xC3 yields the rows
  // on channel 3. The percussion channel yields none.
  if ((Status & 0xF0) != 0xC0) return rows;
  const int32_t channel = Status & 0x0F;
  if (channel == kPercussionChannel) return rows;
  for (int track = 1; track <= VisibleTracks; ++track)
    if (TrackInstruments[static_cast<size_t>(track - 1)].Channel == channel) rows.push_back(track);
  return rows;
}

// Returns a copy without the unused records past VisibleTracks; changing it does not affect the
// tables.
QList<TTrackInstrument> TInstrumentTables::UsedRecords() const {
  return QList<TTrackInstrument>(TrackInstruments.begin(),
                                 TrackInstruments.begin() + VisibleTracks);
}

}  // namespace clefwarden::instruments
