// The on-screen keyboard: its keys, hints, colours and the notes it plays and enters.
#include <gtest/gtest.h>
#include <QTest>

#include "shell/OnScreenKeyboard.h"
#include "tests/keyboard/KeyboardFixture.h"

namespace {

using Strings = std::vector<std::string>;

class Keyboard : public KeyboardFixture {};

TEST_F(Keyboard, SeventyThreeKeysSitAtTheirPlacesWithTheirHints) {
  int white = 0, black = 0;
  for (int n = 0; n <= 127; ++n) {
    TColorButton* key = FormMain->Keys[n];
    if (n < 24 || n > 96) {
      EXPECT_EQ(key, nullptr) << n;
      continue;
    }
    ASSERT_NE(key, nullptr) << n;
    EXPECT_EQ(key->Tag, n);
    (key->Color() == kKeyBlack ? black : white)++;
  }
  EXPECT_EQ(white, 43);
  EXPECT_EQ(black, 30);
  const std::pair<int, QRect> places[] = {{24, {198, 0, 21, 100}},  {26, {219, 0, 21, 100}},
                                          {96, {1080, 0, 21, 100}}, {25, {210, 0, 18, 66}},
                                          {27, {231, 0, 18, 66}},   {94, {1050, 0, 18, 66}}};
  for (const auto& [note, rect] : places) EXPECT_EQ(FormMain->Keys[note]->geometry(), rect) << note;
  EXPECT_EQ(FormMain->Keys[60]->toolTip(), "MIDI Note #60\r\nC4");
  EXPECT_EQ(FormMain->Keys[24]->toolTip(), "MIDI Note #24\r\nC1");
  EXPECT_EQ(FormMain->Keys[62]->toolTip(), "MIDI Note #62\r\nD4");
  EXPECT_EQ(FormMain->Keys[96]->toolTip(), "MIDI Note #96\r\nC7");
}

TEST_F(Keyboard, AnyMouseButtonPlaysTheKeyAndFillsEveryPendingCell) {
  FormMain->FChannel = 2;
  FormMain->SelChVol = 0x164;  // the low byte, 0x64, is the velocity
  const int pending[] = {0, 47, 192 + 63, 1407};
  for (int cell : pending) MakePending(cell);
  MakePending(64);  // a drum cell is no note cell
  TColorButton* key = FormMain->Keys[60];
  QTest::mousePress(key, Qt::RightButton);
  EXPECT_EQ(key->Color(), kKeyGrey);
  EXPECT_EQ(FormMain->NoteNr, 60);
  for (int cell : pending) {
    EXPECT_EQ(FormMain->Song.Cells.Color(cell), song::kLime) << cell;
    EXPECT_EQ(FormMain->Song.Cells.NoteNumber(cell), 60) << cell;
  }
  EXPECT_EQ(FormMain->Song.Cells.Color(64), song::kYellow);
  QTest::mouseRelease(key, Qt::RightButton);
  EXPECT_EQ(key->Color(), kKeyWhite);
  EXPECT_EQ(Sent(), (Strings{"91 3C 64", "81 3C 00"}));
}

TEST_F(Keyboard, AFailingOutputLeavesTheKeyAndTheCellsAlone) {
  MakePending(3);
  sys->FailSends(0, platform::midi::kErrNotReady);
  QTest::mousePress(FormMain->Keys[61], Qt::LeftButton);
  EXPECT_EQ(FormMain->Keys[61]->Color(), kKeyBlack);
  EXPECT_EQ(FormMain->Song.Cells.Color(3), song::kYellow);
  EXPECT_FALSE(dialogs.messages.isEmpty());  // shown as the framework shows an exception
}

TEST_F(Keyboard, MarkUnmarkAndResetPaintByNote) {
  for (int note : {36, 37, 100}) {
    FormMain->NoteNr = static_cast<uint8_t>(note);
    FormMain->MarkKey();
  }
  EXPECT_EQ(FormMain->Keys[36]->Color(), kKeyGrey);
  EXPECT_EQ(FormMain->Keys[37]->Color(), kKeyGrey);
  FormMain->NoteNr = 37;
  FormMain->UnmarkKey();
  EXPECT_EQ(FormMain->Keys[37]->Color(), kKeyBlack);
  FormMain->NoteNr = 61;
  FormMain->MarkKey();
  FormMain->ResetKeys();
  EXPECT_EQ(FormMain->Keys[36]->Color(), kKeyWhite);
  EXPECT_EQ(FormMain->Keys[61]->Color(), kKeyBlack);
}

}  // namespace
