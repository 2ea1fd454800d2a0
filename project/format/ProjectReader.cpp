#include "project/format/ProjectReader.h"

#include <cmath>

#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"
#include "project/format/LineReader.h"

namespace project {

namespace {

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

void ReadSettings(LineReader& in, ProjectValue& v) {
  for (int i = 0; i < 20; ++i)
    v.midiInputs[static_cast<size_t>(i)] = in.Text(line::kFirstMidiIn + i);
  in.Lenient(line::kMidiOut, v.midiOut);
  in.Lenient(line::kMidiInstr, v.midiInstrument);
  in.Lenient(line::kChannel, v.channel);
  // The sample rate is unsigned 32-bit.
  bool rateOk = false;
  const qulonglong rate = in.Text(line::kSampleRate).toULongLong(&rateOk);
  if (rateOk && rate <= 0xFFFFFFFFull) v.sampleRate = static_cast<uint32_t>(rate);
  in.Lenient(line::kBits, v.bits);
  in.Lenient(line::kPlayDevice, v.playDevice);
  in.Lenient(line::kRecDevice, v.recDevice);
  in.Whole(line::kLyricOffset, v.lyricOffset);
  in.Real(line::kTempo, v.Song.Settings.tempo);
  for (int c = 1; c <= 16; ++c) in.Whole(line::Program(c), v.Song.Settings.programs[c]);
  v.velocityMode = in.Flag(line::kVelocityMode);
  v.channelSelect = in.Flag(line::kChannelSelect);

  in.Lenient(line::kMasterVolume, v.masterVolume);
  for (int c = 1; c <= 4; ++c) in.Whole(line::Volume(c), v.Song.Settings.trackVelocity[c]);
  in.Whole(line::Volume(10), v.Song.Settings.ch10Volume);
  in.Lenient(line::kMasterBalance, v.masterBalance);
  for (int c = 1; c <= 4; ++c) in.Whole(line::Pan(c), v.Song.Settings.pan[c]);
  in.Whole(line::Pan(10), v.Song.Settings.ch10Pan);
  in.Lenient(line::kMasterModulation, v.masterModulation);
  for (int c = 1; c <= 4; ++c) in.Whole(line::Modulation(c), v.Song.Settings.modulation[c]);
  in.Whole(line::Modulation(10), v.Song.Settings.ch10Modulation);
  in.Lenient(line::kMasterPitch, v.masterPitch);

  in.Whole(line::kLyricColor, v.lyricColor);
  in.Whole(line::kLyricFontSize, v.lyricFontSize);
  in.Whole(line::kAudioVolume, v.audioVolume);
  for (int t = 1; t <= 12; ++t) in.Whole(line::TrackVolume(t), v.Song.Settings.trackVolume[t]);
  in.Whole(line::kRecordVolume, v.recordVolume);
  for (int b = 1; b <= 10; ++b) in.Whole(line::EqBand(b), v.eqBand[b]);
  in.Whole(line::kRepeat, v.Song.Settings.repeat);
  in.Whole(line::kDelay, v.Song.Settings.delay);

  auto sample = [&](int n) {
    const QString& s = in.Text(n);
    return s == QStringLiteral("0") ? QString() : s;
  };
  v.sample9 = sample(line::kSample9);
  v.sample10 = sample(line::kSample10);
  // "0" has stood for no audio file too.
  v.audioFile = sample(line::kAudioFile);
  v.lyricsFile = in.Text(line::kLyricsFile);
  v.audioSolo = in.Flag(line::kAudioSolo);
  v.audioMute = in.Flag(line::kAudioMute);
}

void ReadTracks(LineReader& in, ProjectValue& v) {
  for (int t = 1; t <= 4; ++t) {
    ReadMelodicBlock(in, t, v.Song.Settings.melodic[t]);
    v.noteEntry[t] = in.Flag(line::MelodicBlock(t) + line::kNoteEntry);
  }
  for (int t = 5; t <= 12; ++t) ReadDrumBlock(in, t, v.Song.Settings.drum[t]);
}

// A note cell's hint names its note, as the grid shows it.
void ReadCells(LineReader& in, ProjectValue& v) {
  song::TNoteCells& cells = v.Song.Cells;
  for (int n = 0; n < kCells && !in.Failed(); ++n) {
    const int l = line::CellColor(n);
    uint32_t color = cells.Color(n);
    in.Color(l, color);
    if (HasNote(n)) {
      int32_t note = 0, key = 0;
      in.Whole(l + 1, note);
      in.Key(l + 2, key);
      cells.SetNote(n, note);
      cells.SetKey(n, static_cast<uint8_t>(key));
    }
    cells.SetColor(n, color);
  }
}

void ReadSlots(LineReader& in, ProjectValue& v) {
  for (int k = 1; k <= 60; ++k) {
    in.Real(line::SlotLed(k), v.Song.Slot[k].Led);
    in.Slot(line::SlotText(k), v.Song.Slot[k].Box);
  }
}

}  // namespace

bool IsProjectHeader(const QString& line) {
  return line == kHeader || line == kHeaderV6 || line == kHeaderV5;
}

bool ParseWhole(const QString& text, int32_t& value) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && text.at(i) == u' ') ++i;
  bool negative = false;
  if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
    negative = text.at(i) == u'-';
    ++i;
  }
  int base = 10;
  if (i < n && (text.at(i) == u'$' || text.at(i) == u'x' || text.at(i) == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && text.at(i) == u'0' &&
             (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
    base = 16;
    i += 2;
  }
  if (i == n) return false;
  // Decimal numbers must fit 32 signed bits; hexadecimal ones may use all 32 bits.
  const int64_t limit = base == 16 ? 0xFFFFFFFFll : (negative ? 0x80000000ll : 0x7FFFFFFFll);
  int64_t magnitude = 0;
  for (; i < n; ++i) {
    const int d = HexDigit(text.at(i));
    if (d < 0 || d >= base) return false;
    magnitude = magnitude * base + d;
    if (magnitude > limit) return false;
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  value = static_cast<int32_t>(static_cast<uint32_t>(signedValue));
  return true;
}

QString QuotedHead(const QString& line) {
  constexpr qsizetype kHead = 40;
  if (line.size() <= kHead) return line;
  return line.left(kHead) + QStringLiteral("...");
}

bool ParseReal(const QString& text, double& value) {
  // Digits, signs, a separator and an exponent: no blanks inside, no words.
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  for (QChar c : t)
    if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u',' && c != u'+' && c != u'-' &&
        c != u'e' && c != u'E')
      return false;
  return platform::ParseDecimal(t, value);
}

void ReadMelodicBlock(LineReader& in, int t, MelodicTrack& m) {
  const int b = line::MelodicBlock(t);
  m.solo = in.Flag(b + line::kSolo);
  m.mute = in.Flag(b + line::kMute);
  in.Whole(b + line::kRoot, m.root);
  in.Whole(b + line::kKey, m.key);
  in.Whole(b + line::kChord, m.chord);
  // Tracks 2 and 3 have no density, track 2 no width.
  if (t == 1 || t == 4) in.Whole(b + line::kDensity, m.density);
  if (t != 2) in.Whole(b + line::kWidth, m.width);
}

void ReadDrumBlock(LineReader& in, int t, DrumTrack& d) {
  const int b = line::DrumBlock(t);
  d.solo = in.Flag(b + line::kSolo);
  d.mute = in.Flag(b + line::kMute);
  in.Whole(b + line::kDrumSound, d.sound);
  in.Whole(b + line::kSequence, d.sequence);
  in.Whole(b + line::kDrumDensity, d.density);
}

ReadResult ReadProjectLines(const QStringList& lines) {
  ReadResult result;
  if (lines.size() != kLineCount || !IsProjectHeader(lines.at(0))) {
    result.error = kInvalidProjectFile;
    return result;
  }
  LineReader in(lines);
  ReadSettings(in, result.value);
  ReadTracks(in, result.value);
  ReadCells(in, result.value);
  ReadSlots(in, result.value);
  if (in.Failed()) {
    result.line = in.FailedLine();
    result.error = in.Error();
    result.value = ProjectValue();
    return result;
  }
  result.ok = true;
  return result;
}

ReadResult ReadProjectBytes(const QByteArray& bytes) {
  return ReadProjectLines(platform::SplitLines(platform::DecodeText(bytes)));
}

}  // namespace project
