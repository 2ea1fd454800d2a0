// Bars that add up, seen through `Clefwarden --dump layout` of small generated files: every
// measure of every staff holds exactly its time signature in notes and rests, a note over a
// bar line is cut there and tied, and every time signature of the file starts its bars at its
// tick and is drawn there.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "tests/viewer/layout/DumpSymbols.h"
#include "tests/viewer/layout/LayoutFixture.h"

namespace {

using display_fixtures::TNoteRow;
using midi_bytes::Bytes;
using midi_bytes::Track;

constexpr int Q = 480;

struct TSig {
  int tick;
  uint8_t numerator;
  uint8_t denominatorPower;
};

// A conductor chunk with the signatures at their ticks, then one chunk per note track.
Bytes SongOf(const std::vector<TSig>& signatures,
             const std::vector<std::vector<TNoteRow>>& tracks) {
  Track conductor;
  conductor.Tempo(0, 500000);
  int now = 0;
  for (const TSig& sig : signatures) {
    conductor.TimeSig(uint32_t(sig.tick - now), sig.numerator, sig.denominatorPower);
    now = sig.tick;
  }
  conductor.End();
  std::vector<Track> chunks{conductor};
  for (size_t t = 0; t < tracks.size(); ++t)
    chunks.push_back(display_fixtures::TimedTrack(uint8_t(t), tracks[t]));
  return midi_bytes::Smf(1, Q, chunks);
}

// `count` notes of `length` from `start`, walking up from `number`.
std::vector<TNoteRow> Notes(int start, int count, int length, int number) {
  std::vector<TNoteRow> notes;
  for (int i = 0; i < count; ++i) notes.push_back({start + i * length, length, number + i % 3});
  return notes;
}

using layout_dump::BarsOf;
using layout_dump::Parse;
using layout_dump::TSymbol;
using layout_dump::TTrackSymbols;

void ExpectMeasuresAddUp(const std::vector<TSymbol>& symbols, const std::string& what) {
  layout_dump::ExpectMeasuresAddUp(symbols, Q, what);
}

struct TCase {
  const char* name;
  std::vector<TSig> signatures;
  std::vector<std::vector<TNoteRow>> tracks;
  std::vector<int> bars;  // of every track
  // Signatures drawn, by tick (-1 at the head).
  std::vector<std::pair<int, std::string>> drawn;
};

class BarsDump : public ::testing::Test {
 protected:
  QString Dump(const Bytes& bytes) {
    const QString path = dir_.filePath(QStringLiteral("song.mid"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(midi_bytes::ToQByteArray(bytes));
    f.close();
    QProcess p;
    p.start(QStringLiteral(ZT_CLEFWARDEN_CLI), {"--dump", "layout", path});
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished(test_support::kDeadlineMs);
      ADD_FAILURE() << "Clefwarden did not end";
      return {};
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  QTemporaryDir dir_;
};

TEST_F(BarsDump, EveryMeasureOfEveryStaffHoldsItsTimeSignature) {
  const std::vector<TCase> cases = {
      {"a note over a bar line",
       {{0, 4, 2}},
       {{{0, 6 * Q, 72}, {6 * Q, 2 * Q, 74}}, {{0, 8 * Q, 48}}},
       {0, 1920, 3840},
       {{-1, "4/4"}}},
      {"lower-staff notes of 2.5 and 3.5 beats",
       {{0, 4, 2}},
       {{{0, Q, 72}, {4 * Q, 4 * Q, 72}}, {{0, 5 * Q / 2, 48}, {4 * Q, 7 * Q / 2, 48}}},
       {0, 1920, 3840},
       {{-1, "4/4"}}},
      {"an eighth alone in its measure",
       {{0, 4, 2}},
       {{{7 * Q / 2, Q / 2, 72}, {4 * Q, 4 * Q, 72}}, {{0, 8 * Q, 48}}},
       {0, 1920, 3840},
       {{-1, "4/4"}}},
      {"6/8 with a shorter lower staff",
       {{0, 6, 3}},
       {Notes(0, 18, Q / 2, 72), {{0, 3 * Q, 48}, {3 * Q, 3 * Q, 50}}},
       {0, 1440, 2880, 4320},
       {{-1, "6/8"}}},
      {"6/8 whose last note, in the upper staff only, starts on a bar line",
       {{0, 6, 3}},
       {Notes(0, 13, Q / 2, 72), {{0, 3 * Q, 48}, {3 * Q, 3 * Q, 50}}},
       {0, 1440, 2880, 4320},
       {{-1, "6/8"}}},
      {"4/4 whose last note, in the lower staff only, starts on a bar line",
       {{0, 4, 2}},
       {Notes(0, 4, Q, 72), {{0, 4 * Q, 48}, {4 * Q, Q, 50}}},
       {0, 1920, 3840},
       {{-1, "4/4"}}},
      {"a pickup: 1/4, then 4/4",
       {{0, 1, 2}, {Q, 4, 2}},
       {Notes(0, 9, Q, 72), {{Q, 8 * Q, 48}}},
       {0, 480, 2400, 4320},
       {{-1, "1/4"}, {480, "4/4"}}},
      {"4/4 to 3/4",
       {{0, 4, 2}, {4 * Q, 3, 2}},
       {Notes(0, 10, Q, 72), {{0, 10 * Q, 48}}},
       {0, 1920, 3360, 4800},
       {{-1, "4/4"}, {1920, "3/4"}}},
      {"6/8 to 4/4 and back",
       {{0, 6, 3}, {3 * Q, 4, 2}, {7 * Q, 6, 3}},
       {Notes(0, 20, Q / 2, 72), {{0, 3 * Q, 48}, {3 * Q, 7 * Q, 50}}},
       {0, 1440, 3360, 4800},
       {{-1, "6/8"}, {1440, "4/4"}, {3360, "6/8"}}},
      {"5/4 in fives",
       {{0, 5, 2}},
       {Notes(0, 10, Q, 72), {{0, 5 * Q, 48}, {5 * Q, 5 * Q, 48}}},
       {0, 2400, 4800},
       {{-1, "5/4"}}},
      {"7/8",
       {{0, 7, 3}},
       {Notes(0, 14, Q / 2, 72), {{0, 7 * Q, 48}}},
       {0, 1680, 3360},
       {{-1, "7/8"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString dump = Dump(SongOf(c.signatures, c.tracks));
    const TTrackSymbols tracks = Parse(dump);
    ASSERT_EQ(tracks.size(), c.tracks.size()) << dump.toStdString();
    for (const auto& [track, symbols] : tracks) {
      const std::string what = std::string(c.name) + ", track " + std::to_string(track);
      EXPECT_EQ(BarsOf(symbols), c.bars) << what;
      ExpectMeasuresAddUp(symbols, what);
      std::vector<std::pair<int, std::string>> drawn;
      for (const TSymbol& s : symbols) {
        if (s.kind != "timesig") continue;
        drawn.emplace_back(s.start, s.value);
        EXPECT_GT(s.width, 0) << what << ", " << s.value << " takes no room";
      }
      EXPECT_EQ(drawn, c.drawn) << what;
    }
  }
}

TEST_F(BarsDump, ANoteOverABarLineIsCutThereAndTied) {
  // A C held for six beats from the start of a 4/4 measure and a G over the next bar line;
  // under them an E over the first bar line.
  const QString dump =
      Dump(SongOf({{0, 4, 2}}, {{{0, 6 * Q, 72}, {7 * Q, 2 * Q, 79}, {9 * Q, 3 * Q, 72}},
                                {{3 * Q, 2 * Q, 52}, {5 * Q, 3 * Q, 52}}}));
  const TTrackSymbols tracks = Parse(dump);
  auto chords = [&](int track) {
    std::vector<std::string> text;
    for (const TSymbol& s : tracks.at(track))
      if (s.kind == "chord")
        text.push_back(std::to_string(s.start) + ".." + std::to_string(s.end) + " " +
                       std::to_string(s.notes.front()) + " " + s.value + (s.tied ? " tied" : ""));
    return text;
  };
  ASSERT_EQ(tracks.size(), 2u) << dump.toStdString();
  EXPECT_EQ(chords(0),
            (std::vector<std::string>{"0..1920 72 whole tied", "1920..2880 72 half",
                                      "3360..3840 79 quarter tied", "3840..4320 79 quarter",
                                      "4320..5760 72 dotted-half"}));
  EXPECT_EQ(chords(1),
            (std::vector<std::string>{"1440..1920 52 quarter tied", "1920..2400 52 quarter",
                                      "2400..3840 52 dotted-half"}));
  for (const auto& [track, symbols] : tracks)
    ExpectMeasuresAddUp(symbols, "track " + std::to_string(track));
}

TEST_F(BarsDump, EighthsIn68AreBeamedInThrees) {
  const TTrackSymbols tracks =
      Parse(Dump(SongOf({{0, 6, 3}}, {Notes(0, 12, Q / 2, 72), {{0, 12 * Q / 2, 48}}})));
  ASSERT_EQ(tracks.size(), 2u);
  std::string beams;
  for (const TSymbol& s : tracks.at(0))
    if (s.kind == "chord") beams += s.beam == "first" ? "F" : s.beam == "member" ? "m" : ".";
  EXPECT_EQ(beams, "FmmFmmFmmFmm");
}

}  // namespace
