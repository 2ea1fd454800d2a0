// Which commands of the tool window apply, and the editor's lists for a channel.
#include "midiexport/sequence/model/CommandState.h"

#include "midiexport/sequence/text/MidiNames.h"
#include "midiexport/sequence/text/ViewProfiles.h"

namespace midiseq {

// An entry's position is its index in the four convert and view arrays of CommandEnabling, and its
// Profile must match EventProfile or ViewProfile byte for byte.
const std::array<ProfileEntry, kProfileCount> kProfileEntries = {{
    {"mid", "MFormatMID", "MProfileMID", "Standard MIDI", "Standard MIDI"},
    {"xmi", "MFormatXMI", "MProfileXMI", "Extended MIDI", "Extended MIDI"},
    {"rol", "MFormatROL", "MProfileROL", "Ad lib ROL", "Ad lib ROL"},
    {"mus", "MFormatMUS", "MProfileMUS", "Ad lib MUS", "Ad lib MUS"},
    {"ims", "MFormatIMS", "MProfileIMS", "Ad lib IMS", "Ad lib IMS"},
    {"mdi", "MFormatMDI", "MProfileMDI", "Ad lib MDI", "Ad lib MDI"},
    {"cmf", "MFormatCMF", "MProfileCMF", "Creative music file", "Creative music file"},
    {"sop", "MFormatSOP", "MProfileSOP", "Qelvoni note", "Qelvoni note"},
    {"herad", "MFormatHERAD", "MProfileHERAD", "Herad system", "HERAD system"},
}};

CommandEnabling ComputeCommandEnabling(const CommandInputs& in) {
  CommandEnabling s;
  const bool track = in.TrackCount >= 1;
  const bool twoTracks = in.TrackCount >= 2;
  const bool event = track && in.SelectedTrackEvents >= 1;
  s.AddTrack = in.SongOpen;
  s.AddEvnt = track;
  s.DelTrack = track;
  s.DelTracks = twoTracks;
  s.TrackList = track;
  s.Paste = track && in.BufferFilled;
  s.DelEvnt = event;
  // Row 0 holds the titles, so events start at row 1. With three events the grid has 4 rows: row 1
  // cannot move up and row 3 cannot move down.
  s.MoveUp = event && in.GridRow != 1;
  s.MoveDown = event && in.GridRow != in.GridRowCount - 1;
  s.Merge = twoTracks;
  // The two groups are matched separately, so the convert and view entries can be checked at
  // different profiles. The checked entry is disabled; a profile outside the table leaves its
  // whole group enabled and unchecked.
  for (int i = 0; i < kProfileCount; ++i) {
    const QByteArray profile(kProfileEntries[size_t(i)].Profile);
    s.ConvertChecked[size_t(i)] = in.EventProfile == profile;
    s.ConvertEnabled[size_t(i)] = !s.ConvertChecked[size_t(i)];
    s.ViewChecked[size_t(i)] = in.ViewProfile == profile;
    s.ViewEnabled[size_t(i)] = !s.ViewChecked[size_t(i)];
  }
  return s;
}

ChannelLists MakeChannelLists(const QByteArray& viewProfile, const SongVarStore& vars,
                              uint8_t chn) {
  ChannelLists lists;
  for (int p = 0; p < 128; ++p)
    lists.Programs << QString::number(p) + QStringLiteral(": ") +
                          GetInstName(viewProfile, vars, uint8_t(p), chn);
  // Index 9 is the General MIDI percussion channel. The row of a key depends on the branch: key 60
  // stands at row 60 here but at row 67 in the other list, where the row is 127 - key.
  if (chn == 9) {
    for (int key = 0; key < 128; ++key)
      lists.Keys << QString::number(key) + QStringLiteral(": ") + DrumKeyName(key);
  } else {
    for (int key = 127; key >= 0; --key)
      lists.Keys << QString::number(key) + QStringLiteral(": ") + GetNoteName(key);
  }
  return lists;
}

}  // namespace midiseq
