// The sequence of a real export saved as Extended MIDI, Creative Music, MUS and IMS files, and
// each converted back to a Standard MIDI file that python3-mido reads.
#include "tests/e2e/export/ExportFixture.h"

namespace e2e_export {
namespace {

using midiseq_test::Hex;

uint32_t Le(const QByteArray& b, int at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | uint8_t(b.at(at + i));
  return v;
}

uint32_t Be(const QByteArray& b, int at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | uint8_t(b.at(at + i));
  return v;
}

// The note-ons that sound (velocity above 0) of the given tracks, or of all.
int SoundingNotes(const midiseq::ChunkList& chunks, int track = -1) {
  int n = 0;
  for (int t = 0; t < int(chunks.size()); ++t)
    if (track < 0 || t == track)
      for (const midiseq::Command& e : chunks[size_t(t)].Data)
        n += (e.Status >> 4) == 9 && e.BParm2 > 0;
  return n;
}

class ConvertExport : public RealExport {
 protected:
  void SetUp() override {
    RealExport::SetUp();
    Compose(kAll);
  }
  // A new export, its sequence in the tool window with `track` selected.
  void Exported(const char* name, int track) {
    Export(name);
    FormMidiFile->SetTrkChIndex(track);
    FormMidiFile->Log.clear();
  }
  // Saves the sequence, following `profile`, as a Standard MIDI file and reads it with mido,
  // which finds `notes` sounding note-ons unless `notes` is -1.
  void ExpectBack(const QByteArray& profile, const char* name, const char* header, int notes) {
    SCOPED_TRACE(profile.toStdString());
    FormMidiFile->EventProfile = profile;
    const QString back = dir.filePath(QLatin1String(name));
    ASSERT_TRUE(FormMidiFile->SaveFile(back));
    EXPECT_EQ(FormMidiFile->EventProfile, "mid");
    if (!MidoAvailable()) return;
    const midiseq_test::ReaderRun mido = midiseq_test::ReadWithMido(back);
    EXPECT_EQ(mido.exitCode, 0) << mido.output.toStdString();
    EXPECT_TRUE(mido.output.startsWith(header)) << mido.output.left(200).toStdString();
    if (notes >= 0) {
      EXPECT_EQ(mido.output.count(QRegularExpression("note_on .*velocity=[1-9]")), notes);
    }
  }
};

TEST_F(ConvertExport, XmiHoldsTheMergedSongAndComesBack) {
  Exported("xmi.mid", 0);
  const int notes = SoundingNotes(FormMidiFile->Chunks);
  QList<int> programs;
  for (const midiseq::Chunk& c : FormMidiFile->Chunks)
    for (const midiseq::Command& e : c.Data)
      if ((e.Status >> 4) == 0xC && !programs.contains(e.BParm1)) programs << e.BParm1;

  const QString name = dir.filePath("Song.xmi");
  ASSERT_TRUE(FormMidiFile->SaveFile(name));
  EXPECT_EQ(FormMidiFile->EventProfile, "xmi");
  EXPECT_TRUE(FormMidiFile->Log.contains("[*] Warning: MIDI Type-1 is not supported by XMIDI."));
  const QByteArray xmi = ReadAll(name);
  const QByteArray golden = ReadAll(midiseq_test::GoldenPath("xmi_end.xmi"));
  ASSERT_GT(xmi.size(), 60);
  EXPECT_EQ(ToHex(xmi.left(20)), ToHex(golden.left(20)));
  EXPECT_EQ(Le(xmi, 20, 2), 1u);  // one track form: the merged song
  EXPECT_EQ(xmi.mid(22, 4), "CAT ");
  EXPECT_EQ(Be(xmi, 26), uint32_t(xmi.size() - 30));
  EXPECT_EQ(xmi.mid(30, 4), "XMID");
  EXPECT_EQ(xmi.mid(34, 4), "FORM");
  EXPECT_EQ(Be(xmi, 38), uint32_t(xmi.size() - 42));
  EXPECT_EQ(xmi.mid(42, 8), "XMIDTIMB");
  EXPECT_EQ(Le(xmi, 54, 2), uint32_t(programs.size()));
  // The timbre chunk: its count and a (patch, bank) pair per program, then the events.
  const uint32_t timb = Be(xmi, 50);
  EXPECT_GE(timb, 2u + 2u * uint32_t(programs.size()));
  EXPECT_EQ(xmi.mid(54 + int(timb + timb % 2), 4), "EVNT") << ToHex(xmi.mid(46, 24));
  EXPECT_EQ(xmi.size() % 2, 0);

  FormMidiFile->ConvertEvents("mid");
  ExpectBack("mid", "XmiBack.mid", "type 2 tracks 1 division 60\n", notes);
}

// After an export the tool window shows the conductor track. A MUS file saved then holds the
// whole song, which the AdPlug library's player (tests/midiexport/readers) plays for the song's
// length; converted back from the Convert menu, the song saves as a MIDI file with every note.
TEST_F(ConvertExport, AMusAfterAnExportPlaysTheSongsLengthAndComesBackWithEveryNote) {
  const QString adplug = QStringLiteral(ZT_ADPLUG_LENGTH);
  if (adplug.isEmpty() || !QFile::exists(adplug)) {
    if (qgetenv("CI") == "true") FAIL() << "the AdPlug library (libadplug-dev) is missing";
    GTEST_SKIP() << "the AdPlug library (libadplug-dev) is missing";
  }
  const QString exported = Export("whole.mid");
  ASSERT_EQ(FormMidiFile->TrkCh.ItemIndex, 0);
  const int notes = SoundingNotes(FormMidiFile->Chunks);
  ASSERT_GT(notes, 0);
  // Four boxes of 32 positions at 120 beats a minute, 125 ms each.
  constexpr double kSongMs = 4 * 32 * 125.0;
  constexpr double kPositionMs = 125.0;
  const midiseq_test::ReaderRun length = midiseq_test::ReadLengthWithMido(exported);
  if (length.available) EXPECT_NEAR(length.output.trimmed().toDouble(), kSongMs, 1.0);

  FormMidiFile->Log.clear();
  const QString mus = dir.filePath(QStringLiteral("Song.mus"));
  ASSERT_TRUE(FormMidiFile->SaveFile(mus));
  EXPECT_EQ(FormMidiFile->Log.last(), "[+] Saved.");
  const ProgramRun played = RunProgram(adplug, {mus});
  ASSERT_EQ(played.exitCode, 0) << played.out.toStdString();
  const QStringList fields = played.out.trimmed().split(u'\t');
  ASSERT_EQ(fields.size(), 2) << played.out.toStdString();
  EXPECT_NEAR(fields[1].toDouble(), kSongMs, kPositionMs) << fields[0].toStdString();

  QAction* standard = FormMidiFile->MFormat[0];
  ASSERT_EQ(standard->text(), "Standard MIDI");
  ASSERT_TRUE(standard->isEnabled());
  standard->trigger();
  ASSERT_EQ(FormMidiFile->EventProfile, "mid");
  ExpectBack("mid", "Back.mid", "type 1 tracks 6 division 96\n", notes);
  EXPECT_EQ(FormMidiFile->Log.last(), "[+] Saved.");
}

TEST_F(ConvertExport, CmfHoldsTheSelectedTrackSaysSoAndTheSongComesBackWhole) {
  Exported("cmf.mid", 1);
  const int notes = SoundingNotes(FormMidiFile->Chunks);
  FormMidiFile->SongVars.SetVar(QStringLiteral("CMF_TicksPerSecond"), int32_t(192));
  const QString name = dir.filePath("Song.cmf");
  ASSERT_TRUE(FormMidiFile->SaveFile(name));
  const QByteArray cmf = ReadAll(name);
  ASSERT_GT(cmf.size(), 40);
  EXPECT_EQ(cmf.left(4), "CTMF");
  EXPECT_EQ(ToHex(cmf.mid(4, 2)), "01 01");
  EXPECT_EQ(Le(cmf, 8, 2), 40u);  // no texts or instruments: the music follows the header
  EXPECT_EQ(Le(cmf, 12, 2), 192u);
  EXPECT_EQ(ToHex(cmf.mid(20, 16)), "00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_TRUE(cmf.endsWith(Hex("FF 2F 00")));
  EXPECT_TRUE(
      FormMidiFile->Log.contains(QStringLiteral("[+] Wrote %1 bytes.").arg(cmf.size() - 40)));
  // The other four tracks with messages are not in the file, and the save says so.
  EXPECT_EQ(FormMidiFile->Log.last(), "[+] Saved without 4 of the song's 6 tracks.");
  // The sequence keeps all six tracks: a Standard MIDI file of type 1 holds them all.
  ExpectBack("cmf", "CmfBack.mid", "type 1 tracks 6 division 96\n", notes);
}

TEST_F(ConvertExport, MusAndImsHoldTheWholeSongWhicheverTrackIsShownAndComeBack) {
  Exported("mus.mid", 1);
  const int notes = SoundingNotes(FormMidiFile->Chunks);
  // The Standard MIDI sequence has no MUS values: the IMS header stops at its ticks per beat,
  // and nothing is saved.
  EXPECT_FALSE(FormMidiFile->SaveFile(dir.filePath("First.ims")));
  EXPECT_TRUE(FormMidiFile->Log.contains(midiseq_test::kNoTicksPerBeat));
  EXPECT_FALSE(QFile::exists(dir.filePath("First.ims")));

  const QString name = dir.filePath("Song.mus");
  ASSERT_TRUE(FormMidiFile->SaveFile(name));
  EXPECT_EQ(FormMidiFile->EventProfile, "mus");
  const QByteArray mus = ReadAll(name);
  ASSERT_GT(mus.size(), 70);
  EXPECT_EQ(Le(mus, 0, 2), 1u);
  EXPECT_EQ(mus.mid(6, 30), "Export test" + QByteArray(19, 0));
  EXPECT_EQ(uint8_t(mus.at(36)), 120);  // ticks per beat: 60000000 / 500000
  EXPECT_EQ(Le(mus, 42, 4), uint32_t(mus.size() - 70));
  EXPECT_GE(Le(mus, 46, 4), uint32_t(2 * notes));  // a command per note-on and note-off
  EXPECT_EQ(uint8_t(mus.at(mus.size() - 1)), 0xFC);

  FormMidiFile->EventProfile = "ims";
  ASSERT_TRUE(FormMidiFile->SaveFile(dir.filePath("Song.ims")));
  EXPECT_EQ(ToHex(ReadAll(dir.filePath("Song.ims"))), ToHex(mus + Hex("77 77 00 00")));

  // The MUS events read by the IMS note rule: every note event with a volume begins a note.
  ExpectBack("ims", "ImsBack.mid", "type 1 tracks 6 division 96\n", -1);
  Exported("mus2.mid", 1);
  ASSERT_TRUE(FormMidiFile->SaveFile(name));
  ExpectBack("mus", "MusBack.mid", "type 1 tracks 6 division 96\n", notes);
}

}  // namespace
}  // namespace e2e_export
