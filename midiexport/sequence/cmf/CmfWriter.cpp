// The Creative Music File writer: the header with its offsets and channel table, the texts,
// the instrument records and the selected track as Standard MIDI track data.
#include <array>
#include <limits>

#include "midiexport/sequence/bytes/StreamBytes.h"
#include "midiexport/sequence/model/MidiFileModel.h"
#include "midiexport/sequence/text/Ansi.h"

namespace midiseq {

namespace {

// Header offsets are 16 bits wide, so a block may begin at 65535 at the latest; how far it runs
// past that is not checked.
constexpr qsizetype kOffsetLimit = std::numeric_limits<uint16_t>::max();

// Counts up from 0 until a number is absent, so a gap hides what follows: with 0, 1 and 3 stored
// the result is 2.
int CountNumbered(const SongVarStore& vars, const QString& prefix) {
  int n = 0;
  QString unused;
  while (vars.GetVar(prefix + QString::number(n), unused)) ++n;
  return n;
}

}  // namespace

// F must come in empty, since the patched offsets are absolute positions in it. Each offset slot
// starts at 0 and is filled when its block is about to be appended; a slot still 0 at the end
// marks a block that was not written. After a refusal F holds a partial file.
bool MidiFileModel::WriteCMF(QByteArray& F) {
  const auto tooLarge = [this] {
    AddLog(QStringLiteral("[-] Sequence too large for this format."));
    return false;
  };
  AddLog(QStringLiteral("[*] Writing Creative Music File..."));
  F.append("CTMF", 4);
  uint16_t version = 0;
  // A missing variable or any value but 256 selects 257, whose header has a two-byte instrument
  // count and a tempo; 256 has a one-byte count and no tempo.
  const bool oldVersion = SongVars.GetVar(QStringLiteral("CMF_Version"), version) && version == 256;
  AppendLE16(F, oldVersion ? 256 : 257);
  AppendLE16(F, 0);  // instrument block
  AppendLE16(F, 0);  // music block
  uint16_t ticksPerQuarter = 0;
  if (!SongVars.GetVar(QStringLiteral("CMF_TicksPerQuarter"), ticksPerQuarter)) {
    AddLog(QStringLiteral("[*] Warning: Ticks Per Quarter is not defined."));
    ticksPerQuarter = 0;
  }
  AppendLE16(F, ticksPerQuarter);
  uint16_t ticksPerSecond = 0;
  if (!SongVars.GetVar(QStringLiteral("CMF_TicksPerSecond"), ticksPerSecond)) {
    AddLog(
        QStringLiteral("[-] Ticks Per Second is not defined. The song holds no Creative Music "
                       "File clock: save it as .mid, or as .mus for an AdLib player."));
    return false;
  }
  AppendLE16(F, ticksPerSecond);
  F.append(6, '\0');   // title, composer, remarks
  F.append(16, '\0');  // channels in use

  const int instruments = CountNumbered(SongVars, QStringLiteral("CMF_Inst#"));
  if (oldVersion) {
    if (instruments > std::numeric_limits<uint8_t>::max()) return tooLarge();
    F.append(static_cast<char>(instruments));
  } else {
    if (instruments > std::numeric_limits<uint16_t>::max()) return tooLarge();
    AppendLE16(F, uint16_t(instruments));
    uint16_t tempo = 0;
    if (!SongVars.GetVar(QStringLiteral("CMF_Tempo"), tempo)) {
      AddLog(QStringLiteral("[*] Warning: Tempo is not defined."));
      tempo = 0;
    }
    AppendLE16(F, tempo);
  }

  const std::pair<const char*, qsizetype> texts[] = {
      {"CMF_Title", 14}, {"CMF_Composer", 16}, {"CMF_Remarks", 18}};
  for (const auto& [key, field] : texts) {
    QString text;
    if (!SongVars.GetVar(QLatin1String(key), text) || text.isEmpty()) continue;
    // Checked before the cast, which would turn position 65536 into 0, the value an absent text
    // leaves.
    if (F.size() > kOffsetLimit) return tooLarge();
    PatchLE16(F, field, uint16_t(F.size()));
    F.append(ToAnsi(text));
    F.append('\0');
  }

  if (instruments > 0) {
    if (F.size() > kOffsetLimit) return tooLarge();
    PatchLE16(F, 6, uint16_t(F.size()));
    for (int j = 0; j < instruments; ++j) {
      // Zeroed first and appended whole whatever the lookup returns, so record j stays at the
      // block's start plus 16 * j.
      std::array<uint8_t, 16> record{};
      SongVars.GetVarBytes(QStringLiteral("CMF_Inst#%1").arg(j), record);
      F.append(reinterpret_cast<const char*>(record.data()), qsizetype(record.size()));
    }
  }

  // With no track selected, or an empty one, the music offset stays 0 and the method still
  // succeeds.
  if (IsTrack(TrkCh.ItemIndex) && !Chunks[size_t(TrkCh.ItemIndex)].Data.empty()) {
    Chunk& trk = Chunks[size_t(TrkCh.ItemIndex)];
    if (F.size() > kOffsetLimit) return tooLarge();
    QByteArray music;
    WriteTrackData(music, trk);
    PatchLE16(F, 8, uint16_t(F.size()));
    F.append(music);
    AddLog(QStringLiteral("[+] Wrote %1 bytes.").arg(music.size()));
    // A note-on with status 0x93 sets byte 23, channel 3 in the table at bytes 20 to 35; its
    // velocity is not looked at.
    for (const Command& e : trk.Data)
      if ((e.Status & 0xF0) == 0x90) F[20 + (e.Status & 0x0F)] = 1;
  }
  CountLeftOutTracks(int(TrkCh.ItemIndex), "A Creative Music File",
                     "Merge the tracks (Track, Merge tracks by ticks) to keep them.");
  Progress = 0;
  return true;
}

}  // namespace midiseq
