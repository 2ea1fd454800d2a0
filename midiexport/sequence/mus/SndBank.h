#pragma once
// The SND instrument bank of the AdLib MUS format and the fixed-width fields that the MUS, IMS
// and SND files share (little-endian numbers, zero-padded names).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>

#include "midiexport/sequence/bytes/StreamBytes.h"
#include "midiexport/sequence/model/SongVars.h"

namespace midiseq {

namespace adlib {

// A name in the tool's 8-bit text, cut to `textBytes` and padded with zero bytes to `fieldBytes`.
void AppendNameField(QByteArray& s, const QString& name, int textBytes, int fieldBytes);

// The number of consecutive indices 0, 1, ... for which every one of `prefixes` + index is a
// song variable, at most `limit`.
int CountNumberedKeys(const SongVarStore& vars, std::initializer_list<const char*> prefixes,
                      int limit);

}  // namespace adlib

// The bank's bytes: version "SND_Version" (1 when missing), the count n, the data offset
// 9 * n + 6, n names of 9 bytes and n records of 28 words. An instrument i needs both
// "SND_Name#i" and "SND_Data#i"; the first index lacking either ends the bank. Empty when
// there is no instrument.
QByteArray BuildSndBank(const SongVarStore& vars);

// Saves the bank as the file FileName in one piece. False, writing nothing, when there is no
// instrument or the save fails.
bool WriteSNDBank(const QString& FileName, const SongVarStore& vars);

// FileName with its extension (from the last dot of the last part) replaced by ".snd".
QString SndBankFileName(const QString& FileName);

}  // namespace midiseq
