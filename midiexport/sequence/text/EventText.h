#pragma once
// The texts of the event list: one row of five cells per event of a track, as a pure function
// of the events, the view profile, the song variables and the main window's key of track 1.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "midiexport/sequence/model/Command.h"
#include "midiexport/sequence/model/SongVars.h"
#include "midiexport/sequence/text/ViewProfiles.h"

namespace midiseq {

// The main window's root note and key of track 1 as the key signature text reads them.
struct RootKey {
  int RootIndex = -1;  // item of the root box: 0 "C0" .. 96 "C8"; -1 none
  QString RootText;    // the text of that item
  int KeyIndex = 0;    // 0 major, 1 minor
};

struct EventTextContext {
  const SongVarStore& SongVars;
  QByteArray ViewProfile;
  int64_t InitTempo = 500000;  // microseconds per quarter note
  bool Exporting = false;      // the key signature is named from the root box
  RootKey Root;
};

// Row 0 of the list.
EventRow EventListHeadings();

// The rows of the events, first to last: row i holds event i (the list shows it in row i + 1).
std::vector<EventRow> EventRows(const std::vector<Command>& events, const EventTextContext& ctx);

// The key signature text that follows "Key Signature: ".
QString KeySignatureText(const std::vector<uint8_t>& data, bool exporting, const RootKey& root);

}  // namespace midiseq
