// "Change division" and "Change MIDI type" on the model alone: the song's values pass through
// the panel's controls and come back as the controls hold them.
#include <gtest/gtest.h>

#include "midiexport/edit/EventEditModel.h"
#include "tests/midiexport/ModelFixture.h"

namespace {

using midiedit::EventEditModel;
using namespace midiseq_test;

// Reads a variable as text, so the checks compare strings such as "96" whatever type the value was
// set with.
QString Var(const EventEditModel& m, const char* key) {
  QString v;
  m.SongVars.GetVar(QString::fromLatin1(key), v);
  return v;
}

TEST(ChangeDivision, KeepsAPpqnDivisionAndLogsIt) {
  EventEditModel m;
  OpenSong(m);
  m.Log.clear();
  m.MChangeDivisionClick();
  EXPECT_EQ(m.Log, (QStringList{"[*] Division changed.", "Division    96 PPQN", ""}));
  EXPECT_EQ(Var(m, "Division"), "96");
  // The control shows 1 at this point, yet the variable holds 0: with PPQN checked the frame rate
  // is not taken from the control.
  EXPECT_EQ(Var(m, "SMPTE"), "0");
  const midiedit::EditPanel& p = m.PanelMidiEdit;
  EXPECT_TRUE(p.DResPPQN.Checked);
  EXPECT_FALSE(p.DResTPF.Checked);
  EXPECT_EQ(p.DSMPTE.Value, 1);  // 0 set, the minimum shown
  EXPECT_FALSE(p.DSMPTE.Enabled);
  EXPECT_FALSE(p.LblSMPTE.Enabled);
  EXPECT_EQ(p.DVal.Max, 32767);
  EXPECT_TRUE(p.MType[1].Checked);
  EXPECT_FALSE(m.ChnVisible || m.DeltaTimeVisible || m.stTicksVisible || m.stChanVisible);
  EXPECT_EQ(m.BtnEditModeText, "Change division");
}

TEST(ChangeDivision, ADivisionAboveTheControlsRangeComesBackAsItsMaximum) {
  EventEditModel m;
  OpenSong(m);
  // The value goes into DVal and is read back from it, so 40000 is cut to the control's maximum,
  // 32767.
  m.SongVars.SetVar(QStringLiteral("Division"), 40000);
  m.MChangeDivisionClick();
  EXPECT_EQ(Var(m, "Division"), "32767");
  // The log closes with an empty line, so the division stands in the last line but one.
  EXPECT_EQ(m.Log[m.Log.size() - 2], "Division    32767 PPQN");
}

TEST(ChangeDivision, SmpteTimingKeepsItsFrameRate) {
  EventEditModel m;
  OpenSong(m);
  m.SongVars.SetVar(QStringLiteral("Division"), 40);
  // The negative sign marks frame-based timing. The control holds the size, 25, and the sign is
  // put back when the value returns to the variable.
  m.SongVars.SetVar(QStringLiteral("SMPTE"), -25);
  m.Log.clear();
  m.MChangeDivisionClick();
  EXPECT_EQ(m.PanelMidiEdit.DSMPTE.Value, 25);
  EXPECT_TRUE(m.PanelMidiEdit.DResTPF.Checked);
  EXPECT_EQ(m.Log,
            (QStringList{"[*] Division changed.", "Division    40 TPF", "SMPTE       25 FPS", ""}));
  EXPECT_EQ(Var(m, "Division"), "40");
  EXPECT_EQ(Var(m, "SMPTE"), "-25");
}

TEST(ChangeDivision, AMissingTypeOrDivisionStopsWithoutAChange) {
  struct Case {
    const char* missing;
    const char* message;
  };
  const Case cases[] = {{"MIDIType", "[-] MIDI Type is not defined."},
                        {"Division", "[-] Division is not defined."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    EventEditModel m;
    OpenSong(m);
    m.SongVars.DelVar(QString::fromLatin1(c.missing));
    // The rows are taken before the click, so the comparison covers each variable and not just the
    // missing one.
    const auto rows = m.SongVars.Rows();
    m.MChangeDivisionClick();
    EXPECT_EQ(m.Log.last(), c.message);
    EXPECT_EQ(m.SongVars.Rows(), rows);
    // The caption is still the one from before the click, since the stop comes before the panel is
    // switched.
    EXPECT_EQ(m.BtnEditModeText, "MidiEdit");
  }
  EventEditModel m;
  OpenSong(m);
  m.SongVars.DelVar(QStringLiteral("MIDIType"));
  m.MChangeTypeClick();
  EXPECT_EQ(m.Log.last(), "[-] MIDI Type is not defined.");
}

TEST(ChangeMidiType, AValidTypeOnlySetsThePanel) {
  EventEditModel m;
  OpenSong(m);
  // The count taken before the click shows that type 1 is accepted without a log line.
  const qsizetype lines = m.Log.size();
  m.MChangeTypeClick();
  EXPECT_EQ(m.Log.size(), lines);
  EXPECT_FALSE(m.PanelMidiEdit.MType[0].Checked);
  EXPECT_TRUE(m.PanelMidiEdit.MType[1].Checked);
  EXPECT_FALSE(m.PanelMidiEdit.MType[2].Checked);
  EXPECT_EQ(m.BtnEditModeText, "Change MIDI Type");
  EXPECT_FALSE(m.ChnVisible);
  EXPECT_EQ(Var(m, "MIDIType"), "1");
}

TEST(ChangeMidiType, AnUnknownTypeTakesTheButtonCheckedBefore) {
  EventEditModel m;
  OpenSong(m);
  m.MChangeTypeClick();  // checks the button of type 1
  // No button stands for 5, so the one checked by the first click stays checked and its number, 1,
  // is written back.
  m.SongVars.SetVar(QStringLiteral("MIDIType"), 5);
  m.MChangeTypeClick();
  EXPECT_EQ(m.Log.last(), "[*] MIDI Type changed to 1.");
  EXPECT_EQ(Var(m, "MIDIType"), "1");

  // A button the user checks names the new type.
  m.PanelMidiEdit.CheckMType(2);
  m.SongVars.SetVar(QStringLiteral("MIDIType"), 7);
  m.MChangeTypeClick();
  EXPECT_EQ(m.Log.last(), "[*] MIDI Type changed to 2.");
  EXPECT_EQ(m.Chunks.size(), 1u);
}

}  // namespace
