// The tool window saves the exported song as an AdLib MUS and IMS file and converts it back to
// a MIDI file that an independent reader takes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/MainBlock.h"
#include "midiexport/UnitMidiFile.h"
#include "shell/UnitMain.h"
#include "tests/midiexport/ExportFixture.h"
#include "tests/midiexport/MidiBytes.h"

namespace {

using namespace midiseq_test;

uint32_t Le(const QByteArray& b, int at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | uint8_t(b.at(at + i));
  return v;
}

// What a reader of the MUS layout finds in the event data.
struct MusData {
  bool wellFormed = false;
  uint32_t ticks = 0;
  uint32_t commands = 0;
  int notes = 0;
  uint8_t last = 0;
};

MusData ReadMusData(const QByteArray& d) {
  MusData r;
  int pos = 0;
  uint8_t status = 0;
  auto byte = [&] { return uint8_t(d.at(pos++)); };
  while (pos < d.size()) {
    uint8_t b;
    while ((b = byte()) == 0xF8) {
      r.ticks += 240;
      ++r.commands;
      if (pos >= d.size()) return r;
    }
    r.ticks += b;
    ++r.commands;
    if (pos >= d.size()) return r;
    if (uint8_t(d.at(pos)) >= 0x80) status = byte();
    int length = 0;
    switch (status < 0xF0 ? status & 0xF0 : status) {
      case 0x90:
        ++r.notes;
        [[fallthrough]];
      case 0x80:
      case 0xB0:
      case 0xE0:
      case 0xF2:
        length = 2;
        break;
      case 0xA0:
      case 0xC0:
      case 0xD0:
      case 0xF1:
      case 0xF3:
        length = 1;
        break;
      case 0xF0:
        while (pos < d.size() && uint8_t(d.at(pos)) != 0xF7) ++pos;
        length = 1;
        break;
      case 0xFF:
        return r;  // the MUS profile keeps no meta event
    }
    pos += length;
    r.last = status;
  }
  r.wellFormed = pos == d.size();
  return r;
}

class ToolWindowMus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
  }
  void SetUp() override {
    ASSERT_TRUE(FormMidiFile);
    ASSERT_TRUE(dir.isValid());
    FormMidiFile->MNew->trigger();
    ASSERT_TRUE(SmfLoader(ReadAll(QStringLiteral(ZT_TEST_DATA "/playback/zentrillo_export.mid")))
                    .Load(*FormMidiFile));
    FormMidiFile->RefTrackList();
    FormMidiFile->SetTrkChIndex(1);  // the melody
    FormMidiFile->Log.clear();
  }
  QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }

  QTemporaryDir dir;
};

TEST_F(ToolWindowMus, SavesTheExportAsMusAndImsAndBackAsAMidiFile) {
  // Without the MUS values of a conversion the IMS header stops at its ticks per beat, and
  // nothing is saved.
  EXPECT_FALSE(FormMidiFile->SaveFile(Path("Song.ims")));
  EXPECT_TRUE(FormMidiFile->Log.contains(kNoTicksPerBeat));
  EXPECT_FALSE(QFile::exists(Path("Song.ims")));

  int noteEvents = 0;  // the 9n events of every track
  for (const midiseq::Chunk& c : FormMidiFile->Chunks)
    for (const midiseq::Command& e : c.Data) noteEvents += (e.Status >> 4) == 9;
  const QString name = Path("Song.mus");
  ASSERT_TRUE(FormMidiFile->SaveFile(name));
  EXPECT_EQ(FormMidiFile->Log.last(), "[+] Saved.");
  EXPECT_EQ(FormMidiFile->EventProfile, "mus");
  EXPECT_TRUE(FormMidiFile->Log.contains("[-] Failed to save instrument bank file."));
  EXPECT_FALSE(QFile::exists(Path("Song.snd")));  // the export names no instruments
  EXPECT_EQ(FormMidiFile->TrkCh.ItemIndex, 1);

  const QByteArray mus = ReadAll(name);
  ASSERT_GT(mus.size(), 70);
  EXPECT_EQ(Le(mus, 0, 2), 1u);
  EXPECT_EQ(Le(mus, 2, 4), 0u);
  EXPECT_EQ(mus.mid(6, 30), "Demo song" + QByteArray(21, 0));
  EXPECT_EQ(uint8_t(mus.at(36)), 120);  // 60000000 / 500000
  EXPECT_EQ(uint8_t(mus.at(37)), 2);
  EXPECT_EQ(mus.mid(50, 8), QByteArray(8, 0));
  EXPECT_EQ(ToHex(mus.mid(58, 12)), "01 01 60 00 00 00 00 00 00 00 00 00");
  const MusData data = ReadMusData(mus.mid(70));
  EXPECT_TRUE(data.wellFormed);
  EXPECT_EQ(Le(mus, 38, 4), data.ticks);
  EXPECT_EQ(Le(mus, 42, 4), uint32_t(mus.size() - 70));
  EXPECT_EQ(Le(mus, 46, 4), data.commands);
  // The whole song, whichever track is shown: its longest track, the melody, ends after two
  // boxes of sixteenths.
  EXPECT_EQ(data.ticks, 32u * 24u);
  EXPECT_EQ(data.notes, noteEvents);
  EXPECT_EQ(data.last, 0xFC);

  // The same events with the IMS trailer, when the sequence follows the IMS profile.
  FormMidiFile->EventProfile = "ims";
  ASSERT_TRUE(FormMidiFile->SaveFile(Path("Song.ims")));
  EXPECT_EQ(ToHex(ReadAll(Path("Song.ims"))), ToHex(mus + QByteArray::fromHex("77770000")));

  FormMidiFile->EventProfile = "mus";
  const QString back = Path("Back.mid");
  ASSERT_TRUE(FormMidiFile->SaveFile(back));
  EXPECT_EQ(FormMidiFile->EventProfile, "mid");
  const ReaderRun mido = ReadWithMido(back);
  if (!mido.available) GTEST_SKIP() << "python3-mido is missing";
  EXPECT_EQ(mido.exitCode, 0) << mido.output.toStdString();
  // All six tracks come back, in a file that holds them all.
  EXPECT_TRUE(mido.output.startsWith("type 1 tracks 6 division 96\n")) << mido.output.toStdString();
  EXPECT_TRUE(mido.output.contains("control_change channel=0 control=7 value=100 time=0"))
      << mido.output.toStdString();
  EXPECT_TRUE(mido.output.contains("note_on channel=0 note=60 velocity=127 time=0"))
      << mido.output.toStdString();
}

}  // namespace
