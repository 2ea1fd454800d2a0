/*
 * Turns a project value into the file's bytes in one forward pass. WriteProjectBytes hands a
 * single Lines buffer to Settings, Tracks, Cells and Slots, and their order is the file's order: a
 * value's line number is just how many lines came before it. Nothing can be filled in later, so
 * gaps are written as zeros, and asserts compare the count with the line map between sections.
 */
#include "project/format/ProjectWriter.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace project {

namespace {

// Appends lines to the file's bytes and counts them.
class Lines {
 public:
  Lines() { bytes_.reserve(48 * 1024); }
  void Text(const QString& text) {
    bytes_ += text.toUtf8();
    End();
  }
  void Number(int64_t v) {
    bytes_ += QByteArray::number(static_cast<qlonglong>(v));
    End();
  }
  void Unsigned(uint32_t v) {
    bytes_ += QByteArray::number(static_cast<qulonglong>(v));
    End();
  }
  void Flag(bool on) {
    bytes_ += on ? '1' : '0';
    End();
  }
  // A light's value as a whole number; one beyond 64 bits is written as the nearest end.
  void Rounded(double v) {
    // Halves go to the even neighbour in the default rounding mode: 2.5 is written as 2, 3.5 as 4.
    const double r = std::nearbyint(v);
    // The comparisons are negated so that NaN ends here too, as the lowest number. Both limits lie
    // inside the 64-bit range, which keeps the cast below defined.
    if (!(r > -9.2e18)) return Number(std::numeric_limits<int64_t>::min());
    if (!(r < 9.2e18)) return Number(std::numeric_limits<int64_t>::max());
    Number(static_cast<int64_t>(r));
  }
  // Lines that carry nothing.
  void Zeros(int count) {
    for (int i = 0; i < count; ++i) Flag(false);
  }
  // Pads to a named line instead of by a count. After the channel-select flag 53 lines are
  // written, so a target of 58 adds five.
  void ZerosUpTo(int nextLine) {
    assert(count_ <= nextLine);
    Zeros(nextLine - count_);
  }
  int Count() const { return count_; }
  QByteArray Take() { return std::move(bytes_); }

 private:
  void End() {
    bytes_ += "\r\n";
    ++count_;
  }
  QByteArray bytes_;
  int count_ = 0;
};

void Settings(Lines& out, const ProjectValue& v) {
  out.Text(kHeader);
  for (const QString& s : v.midiInputs) out.Text(s);
  out.Number(v.midiOut);
  out.Zeros(1);
  out.Number(v.midiInstrument);
  out.Number(v.channel);
  out.Unsigned(v.sampleRate);
  out.Number(v.bits);
  out.Zeros(1);
  out.Number(v.playDevice);
  out.Number(v.recDevice);
  out.Zeros(2);
  out.Number(v.lyricOffset);
  out.Text(TempoText(v.Song.Settings.tempo));
  out.Zeros(1);
  for (int c = 1; c <= 16; ++c) out.Number(v.Song.Settings.programs[c]);
  out.Flag(v.velocityMode);
  out.Flag(v.channelSelect);
  out.ZerosUpTo(line::kMasterVolume);

  // Volumes, pans and modulations: one line per MIDI channel after the master control; only
  // channels 1 to 4 and 10 carry a value.
  auto channels = [&](auto trackValue, int16_t ch10) {
    for (int c = 1; c <= 16; ++c) {
      if (c <= 4)
        out.Number(trackValue(c));
      else if (c == 10)
        out.Number(ch10);
      else
        out.Zeros(1);
    }
  };
  // A master line and 16 channel lines make 17: volumes fill 58 to 74, so the balance falls on 75
  // without padding.
  out.Number(v.masterVolume);
  channels([&](int c) { return v.Song.Settings.trackVelocity[c]; }, v.Song.Settings.ch10Volume);
  out.Number(v.masterBalance);
  channels([&](int c) { return v.Song.Settings.pan[c]; }, v.Song.Settings.ch10Pan);
  out.Number(v.masterModulation);
  channels([&](int c) { return v.Song.Settings.modulation[c]; }, v.Song.Settings.ch10Modulation);
  out.Number(v.masterPitch);

  out.Number(v.lyricColor);
  out.Number(v.lyricFontSize);
  out.Number(v.audioVolume);
  for (int t = 1; t <= 12; ++t) out.Number(v.Song.Settings.trackVolume[t]);
  out.ZerosUpTo(line::kRecordVolume);
  out.Number(v.recordVolume);
  for (int b = 1; b <= 10; ++b) out.Number(v.eqBand[b]);
  out.Number(v.Song.Settings.repeat);
  out.Number(v.Song.Settings.delay);
  out.ZerosUpTo(line::kSample9);
  // An empty sample becomes "0", whereas an empty audio or lyrics path further down stays an empty
  // line.
  out.Text(v.sample9.isEmpty() ? QStringLiteral("0") : v.sample9);
  out.Text(v.sample10.isEmpty() ? QStringLiteral("0") : v.sample10);
  out.ZerosUpTo(line::kAudioFile);
  out.Text(v.audioFile);
  out.Text(v.lyricsFile);
  out.Flag(v.audioSolo);
  out.Flag(v.audioMute);
}

void Tracks(Lines& out, const ProjectValue& v) {
  for (int t = 1; t <= 4; ++t) {
    const MelodicTrack& m = v.Song.Settings.melodic[t];
    assert(out.Count() == line::MelodicBlock(t));
    out.Flag(m.solo);
    out.Flag(m.mute);
    out.Flag(v.noteEntry[t]);
    out.Number(m.root);
    out.Number(m.key);
    out.Zeros(1);
    out.Number(t);
    out.Number(m.chord);
    out.Zeros(2);
    // Tracks 2 and 3 have no density, track 2 no width.
    if (t == 1 || t == 4)
      out.Number(m.density);
    else
      out.Zeros(1);
    if (t != 2)
      out.Number(m.width);
    else
      out.Zeros(1);
    // Twelve lines of the block are out by now. Track 1 gets seven zeros, the others eight, and
    // track 4 is padded up to the first drum block.
    out.ZerosUpTo(t < 4 ? line::MelodicBlock(t + 1) : line::DrumBlock(5));
  }
  for (int t = 5; t <= 12; ++t) {
    const DrumTrack& d = v.Song.Settings.drum[t];
    assert(out.Count() == line::DrumBlock(t));
    out.Flag(d.solo);
    out.Flag(d.mute);
    out.Number(d.sound);
    out.Number(d.sequence);
    out.Number(d.density);
    // Five values and six zeros make the 11 lines of a drum block; track 12 thus ends at 341, just
    // before the cells.
    out.Zeros(6);
  }
}

void Cells(Lines& out, const ProjectValue& v) {
  const song::TNoteCells& cells = v.Song.Cells;
  for (int box = 0; box < 8; ++box) {
    for (int r = 0; r < 192; ++r) {
      const int n = box * 192 + r;
      out.Unsigned(cells.Color(n));
      // The first 64 cells of a box take three lines and the other 128 take one, so a box has 320
      // lines and the second starts at 662.
      if (r < 64) {
        out.Number(cells.NoteNumber(n));
        out.Number(cells.Key(n));
      }
    }
  }
  for (int n = kMainCells; n < kCells; ++n) out.Unsigned(cells.Color(n));
}

void Slots(Lines& out, const ProjectValue& v) {
  for (int k = 1; k <= 60; ++k) {
    out.Rounded(v.Song.Slot[k].Led);
    const int box = v.Song.Slot[k].Box;
    if (box >= 1 && box <= 8)
      out.Number(box);
    else
      out.Text(QString());
  }
  // Sixty slots of two lines end at 3533; these seven bring the total to 3541.
  out.Zeros(7);
}

bool HasLineBreak(const QString& s) {
  return s.contains(u'\r') || s.contains(u'\n');
}

}  // namespace

QString TempoText(double tempo) {
  return QString::number(tempo, 'g', 15);
}

// Looks only at the free texts; the other lines are built from numbers, flags and fixed texts,
// which hold no break.
QString TextWithLineBreak(const ProjectValue& v) {
  for (const QString& s : v.midiInputs)
    if (HasLineBreak(s)) return s;
  for (const QString* s : {&v.sample9, &v.sample10, &v.audioFile, &v.lyricsFile})
    if (HasLineBreak(*s)) return *s;
  return {};
}

QByteArray WriteProjectBytes(const ProjectValue& value) {
  assert(TextWithLineBreak(value).isEmpty());
  Lines out;
  Settings(out, value);
  Tracks(out, value);
  assert(out.Count() == line::kFirstCell);
  Cells(out, value);
  assert(out.Count() == line::SlotLed(1));
  Slots(out, value);
  assert(out.Count() == kLineCount);
  return out.Take();
}

}  // namespace project
