// Channel-select and velocity modes: what they send and which controls they take away.
#include <gtest/gtest.h>

#include "shell/UnitProp.h"
#include "tests/keyboard/KeyboardFixture.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/Timer.h"

namespace {

using Strings = std::vector<std::string>;

class Modes : public KeyboardFixture {
 protected:
  static QList<QWidget*> ModeControls() {
    QList<QWidget*> w;
    for (int t = 1; t <= 4; ++t) w << FormMain->SpBtnTrack[t] << FormMain->CBoxInstrTr[t];
    w << FormMain->BtnCh10 << FormProp->SpinBoxCh << FormProp->CBoxGroup << FormProp->CBoxMInstr;
    return w;
  }
  static Strings ProgramChanges(const Strings& sent) {
    Strings pc;
    for (const std::string& s : sent)
      if (s[0] == 'C') pc.push_back(s);
    return pc;
  }
};

TEST_F(Modes, ChannelSelectSetsTheInstrumentsAsideAndGivesThemBack) {
  const int programs[] = {0, 5, 25, 38, 33};
  for (int t = 1; t <= 4; ++t) FormMain->CBoxInstrTr[t]->SetItemIndex(programs[t]);
  for (int ch = 16; ch >= 1; --ch) {
    FormMain->SpinBoxCh->SetValue(ch);
    FormMain->DoChChange();
  }
  FormMain->iChInstr[10] = 7;
  sys->ClearSent();

  FormMain->BtnChSelect->Click();
  EXPECT_EQ(FormMain->BtnChSelect->Tag, 1);
  EXPECT_EQ(FormMain->BtnChSelect->ImageIndex, 34);
  Strings zeroes;
  for (int ch = 0; ch < 16; ++ch)
    zeroes.push_back(QStringLiteral("C%1 00").arg(ch, 0, 16).toUpper().toStdString());
  EXPECT_EQ(Sent(), zeroes);
  const QList<QWidget*> controls = ModeControls();
  ASSERT_EQ(controls.size(), 12);  // the eleven of the table and the properties' spin box
  for (QWidget* w : controls) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_EQ(FormMain->CBoxInstrTr[3]->ItemIndex(), 38);
  EXPECT_EQ(FormMain->iSantChInstr[3], 38);
  EXPECT_TRUE(FormMain->WriteUndoProj);
  // The song keeps the tracks' programs, which apply again once the mode is off, and no other.
  const auto songKeepsTheTracksPrograms = [&] {
    for (int ch = 1; ch <= 16; ++ch)
      EXPECT_EQ(FormMain->Song.Settings.programs[ch], ch <= 4 ? programs[ch] : 0) << ch;
  };
  songKeepsTheTracksPrograms();

  sys->ClearSent();
  FormMain->BtnChSelect->Click();
  EXPECT_EQ(FormMain->BtnChSelect->ImageIndex, 33);
  for (QWidget* w : controls) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  const Strings pc = ProgramChanges(Sent());
  ASSERT_EQ(pc.size(), 16u);
  // Channels 16 down to 1: the drum kit was cleared too.
  EXPECT_EQ(pc[16 - 10], "C9 00");
  EXPECT_EQ(pc[16 - 4], "C3 21");
  EXPECT_EQ(pc[16 - 3], "C2 26");
  EXPECT_EQ(pc[16 - 1], "C0 05");
  EXPECT_EQ(FormMain->FChannel, 1);
  EXPECT_TRUE(FormMain->SpBtnTrack[1]->IsPressed());
  songKeepsTheTracksPrograms();
}

TEST_F(Modes, VelocityModeShowsItsStateAndGivesTheEditSignalEachTime) {
  for (int click = 1; click <= 2; ++click) {
    FormMain->TimerChanging->SetEnabled(false);
    FormMain->WriteUndoProj = false;
    FormMain->BtnVelocity->Click();
    EXPECT_EQ(FormMain->BtnVelocity->ImageIndex, click == 1 ? 34 : 33);
    EXPECT_EQ(FormMain->BtnVelocity->Tag, click == 1 ? 1 : 0);
    EXPECT_TRUE(FormMain->WriteUndoProj);
    EXPECT_TRUE(FormMain->TimerChanging->Enabled());
  }
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
