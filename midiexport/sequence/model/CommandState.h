#pragma once
// The enabled and checked states of the tool window's commands, as one function of the state
// of the sequence and the event grid. The window applies them to its buttons, menu entries
// and shortcut actions; nothing here changes the sequence.
#include <QByteArray>
#include <QStringList>
#include <array>
#include <cstdint>

#include "midiexport/sequence/model/SongVars.h"

namespace midiseq {

// The nine event profiles in the order of their menus, with their convert and view entries.
struct ProfileEntry {
  const char* Profile;
  const char* ConvertName;
  const char* ViewName;
  const char* ConvertCaption;
  const char* ViewCaption;
};
constexpr int kProfileCount = 9;
extern const std::array<ProfileEntry, kProfileCount> kProfileEntries;

struct CommandEnabling {
  // BAddTrack, MAddTrack, SpBtnMenuTrack, SpBtnMenuEdit, MSave, MSaveAs: once a song is open.
  bool AddTrack = false;
  // BAddEvnt, MAddEvnt, Action1..5, SpBtnMenuActions, MOptimize, MFind, MReplace, MProfile:
  // while a track exists.
  bool AddEvnt = false;
  bool DelTrack = false;   // BDelTrack, MDelTrack: while a track exists
  bool DelTracks = false;  // MDelTracks: while two tracks exist
  // The event commands (edit, the four delete commands, PDel, cut, copy, copy text, the
  // splits): while the selected track holds an event.
  bool DelEvnt = false;
  bool TrackList = false;  // LblTracks, TrkCh, Events: while a track exists
  bool Paste = false;      // MPaste, PPaste: a track exists and the buffer is filled
  bool MoveUp = false;     // as the event commands, and not on the first event's row
  bool MoveDown = false;   // as the event commands, and not on the grid's last row
  bool Merge = false;      // MMerge1, MMerge2: while two tracks exist
  // The convert entries (EventProfile) and the view entries (ViewProfile), by kProfileEntries.
  std::array<bool, kProfileCount> ConvertEnabled{};
  std::array<bool, kProfileCount> ConvertChecked{};
  std::array<bool, kProfileCount> ViewEnabled{};
  std::array<bool, kProfileCount> ViewChecked{};

  bool operator==(const CommandEnabling&) const = default;
};

struct CommandInputs {
  bool SongOpen = false;
  bool BufferFilled = false;
  int TrackCount = 0;
  int SelectedTrackEvents = 0;  // 0 with no track selected
  int GridRow = 0;
  int GridRowCount = 1;
  QByteArray EventProfile;
  QByteArray ViewProfile;
};

CommandEnabling ComputeCommandEnabling(const CommandInputs& in);

// The lists of the event editor for a channel index (0 to 15): the programs, and the keys of
// `Note` and `ANote` (the percussion keys from 0 up on index 9, else note names from 127 down).
struct ChannelLists {
  QStringList Programs;
  QStringList Keys;
};
ChannelLists MakeChannelLists(const QByteArray& viewProfile, const SongVarStore& vars, uint8_t chn);

}  // namespace midiseq
