// The Sopepos' Note writer: the header, the channel modes, the instrument records and one block
// per track. Numbers are little-endian; texts are cut to their fields and padded with zeros.
#include "midiexport/sequence/bytes/StreamBytes.h"
#include "midiexport/sequence/model/MidiFileModel.h"
#include "midiexport/sequence/text/Ansi.h"

namespace midiseq {

namespace {

void AppendByte(QByteArray& s, uint8_t v) {
  s.append(static_cast<char>(v));
}

// The text in the 8-bit code page, at most `chars` characters, then zeros up to `size` bytes.
void AppendText(QByteArray& s, const QString& text, qsizetype chars, qsizetype size) {
  const QByteArray bytes = ToAnsi(text).left(chars);
  s.append(bytes);
  s.append(QByteArray(size - bytes.size(), '\0'));
}

// A numeric variable, or `fallback` when it is missing or no whole number.

QString TextVar(const SongVarStore& vars, const QString& key) {
  QString text;
  vars.GetVar(key, text);
  return text;
}

// The code of the format's pan event: left 2, centre 1, right 0; anything else reads as centre.
uint8_t PanCode(uint8_t pan) {
  if (pan == 0) return 2;
  if (pan == 127) return 0;
  return 1;
}

void WriteController(QByteArray& F, const Command& e) {
  uint8_t code = 1;  // the format's special event
  uint8_t data = e.BParm2;
  switch (e.BParm1) {
    case 7:  // volume
      code = 4;
      break;
    case 9:  // pitch, 100 the centre
      code = 5;
      break;
    case 10:  // panning
      code = 7;
      data = PanCode(e.BParm2);
      break;
    case 16:  // global volume
      code = 8;
      break;
    case 17:  // tempo in beats per minute
      code = 3;
      break;
  }
  AppendByte(F, code);
  AppendByte(F, data);
}

// Instruments of type 0 carry 22 data bytes, types 1 to 10 carry 11, the others none.
size_t InstrumentDataSize(uint8_t type) {
  if (type == 0) return 22;
  return type <= 10 ? 11 : 0;
}

constexpr int kMaxInstruments = 255;

}  // namespace

void MidiFileModel::WriteTrackData_SOP(QByteArray& F, const Chunk& Trk) const {
  for (const Command& e : Trk.Data) {
    AppendLE16(F, uint16_t(e.Ticks));  // the low bits of longer numbers
    switch (e.Status & 0xF0) {
      case 0x90:  // a note with its duration; there are no note-offs
        AppendByte(F, 2);
        AppendByte(F, e.BParm1);
        AppendLE16(F, uint16_t(e.Len));
        continue;
      case 0xB0:
        WriteController(F, e);
        continue;
      case 0xC0:
        AppendByte(F, 6);
        AppendByte(F, e.BParm1);
        continue;
    }
    AppendByte(F, 1);
    AppendByte(F, e.BParm1);
  }
}

bool MidiFileModel::WriteSOP(QByteArray& F) {
  AddLog(QStringLiteral("[*] Writing Sopepos' Note file..."));
  const SongVarStore& vars = SongVars;
  F.append("sopepos", 7);
  const uint32_t version = VarOr<uint32_t>(vars, QStringLiteral("SOP_Version"), 256);
  for (int shift = 0; shift <= 16; shift += 8) AppendByte(F, uint8_t(version >> shift));
  AppendText(F, TextVar(vars, QStringLiteral("SOP_FileName")), 12, 13);
  AppendText(F, TextVar(vars, QStringLiteral("SOP_SongName")), 30, 31);
  AppendByte(F, VarOr<uint8_t>(vars, QStringLiteral("SOP_Percussive"), 0));
  AppendByte(F, 0);
  AppendByte(F, VarOr<uint8_t>(vars, QStringLiteral("SOP_TicksPerBeat"), 12));
  AppendByte(F, 0);
  AppendByte(F, VarOr<uint8_t>(vars, QStringLiteral("SOP_BeatPerMeasure"), 4));
  AppendByte(F, VarOr<uint8_t>(vars, QStringLiteral("SOP_BasicTempo"), 120));
  AppendText(F, TextVar(vars, QStringLiteral("SOP_Comment")), 12, 13);

  if (Chunks.empty()) {
    Chunks.emplace_back();
    RefTrackList();  // the track list shows the track the sequence gained
  }
  const auto channelTracks = uint8_t(Chunks.size() - 1);
  int instruments = 0;
  QString present;
  while (instruments < kMaxInstruments &&
         vars.GetVar(QStringLiteral("SOP_Inst#%1").arg(instruments), present))
    ++instruments;
  AppendByte(F, channelTracks);
  AppendByte(F, uint8_t(instruments));
  AppendByte(F, 0);
  std::vector<uint8_t> modes(channelTracks, 0);
  vars.GetVarBytes(QStringLiteral("SOP_Channels"), modes);
  for (uint8_t mode : modes) AppendByte(F, mode);

  for (int i = 0; i < instruments; ++i) {
    const uint8_t type = VarOr<uint8_t>(vars, QStringLiteral("SOP_Inst#%1").arg(i), 1);
    AppendByte(F, type);
    AppendText(F, TextVar(vars, QStringLiteral("SOP_SName#%1").arg(i)), 8, 8);
    AppendText(F, TextVar(vars, QStringLiteral("SOP_LName#%1").arg(i)), 19, 19);
    std::vector<uint8_t> data(InstrumentDataSize(type), 0);
    vars.GetVarBytes(QStringLiteral("SOP_Data#%1").arg(i), data);
    for (uint8_t b : data) AppendByte(F, b);
  }

  for (size_t i = 0; i < Chunks.size(); ++i) {
    AddLog(QStringLiteral("[*] Writing track %1...").arg(i));
    QByteArray data;
    WriteTrackData_SOP(data, Chunks[i]);
    AppendLE16(F, uint16_t(Chunks[i].Data.size()));
    AppendLE32(F, uint32_t(data.size()));
    F.append(data);
    AddLog(QStringLiteral("[+] Wrote %1 bytes.").arg(data.size()));
  }
  Progress = 0;
  return true;
}

}  // namespace midiseq
