#pragma once
// How the event list names events and instruments under an event view profile ("mid", "xmi",
// "rol", "mus", "ims", "mdi", "sop", "cmf", "herad"). "mid", and any other text, changes
// nothing. Pure functions of the profile, the song variables and the event.
#include <QByteArray>
#include <QString>
#include <array>

#include "midiexport/sequence/model/Command.h"
#include "midiexport/sequence/model/SongVars.h"

namespace midiseq {

// The five cells of one event-list row: number, delta, channel, event, data.
using EventRow = std::array<QString, 5>;
// The cells of a row that name the event and give its data.
constexpr int kEvent = 3;
constexpr int kData = 4;

// "Drum Kit" or "Instrument" for a program change on channel index `chn`.
QString GetInstType(const QByteArray& profile, const SongVarStore& vars, uint8_t chn);
// The instrument name of a program on channel index `chn`; empty means none is shown.
QString GetInstName(const QByteArray& profile, const SongVarStore& vars, uint8_t prog, uint8_t chn);

// The rhythm state of one refresh of the list: whether notes of the percussion voices carry
// their drum name. It starts from the song variables and the rhythm events of "mdi" and "cmf"
// change it as the rows are written.
bool RhythmStartState(const QByteArray& profile, const SongVarStore& vars);

// Rewrites the event and data cells of a row written with the standard texts, and moves the
// rhythm state on by the row's event.
void ApplyProfileOverlay(const QByteArray& profile, const SongVarStore& vars, const Command& e,
                         EventRow& row, bool& rhythm);

}  // namespace midiseq
