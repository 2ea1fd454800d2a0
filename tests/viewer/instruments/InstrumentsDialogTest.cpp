// The instruments dialog as the user meets it: its rows after a fill, the shared-channel
// warning, choosing an instrument in a list, "Set all default", "Set and close", closing the
// file, following the file's program changes, and the wheel. The posts reach a stand-in for
// the main window, which assigns the changed records through a player over a recording MIDI
// system, so the program changes that reach the device are checked too.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "tests/viewer/instruments/InstrumentOptions.h"
#include "tests/viewer/player/PlayerFixture.h"
#include "ui/ComboBox.h"
#include "viewer/instruments/UnitInstruments.h"

namespace {

using namespace clefwarden::instruments;
using instruments_test::Options;
using player_test::Lines;

// (track, channel, instrument) of every record marked to be sent.
using Assignments = std::vector<std::tuple<int, int, int>>;

class InstrumentsDialogTest : public ::testing::Test, public player_test::PlayerFixture {
 protected:
  void SetUp() override {
    midi->AddOut({"Test synth"});
    Make();
    // The main window's part: every changed record goes to the player.
    QObject::connect(
        &form, &TFormInstruments::AssignInstruments,
        [this](const QList<TTrackInstrument>& records) {
          posts.push_back(records);
          for (const TTrackInstrument& r : records)
            if (r.Changed)
              player->AssignInstrument(r.Channel, {static_cast<uint8_t>(r.Instrument + 1), 0, {}});
        });
    form.show();
    midi->ClearSent();
  }

  // Waits for the next post and returns what it marks to be sent.
  Assignments NextPost() {
    const size_t before = posts.size();
    EXPECT_TRUE(test_support::SpinUntil([&] { return posts.size() > before; })) << "no post";
    if (posts.size() <= before) return {};
    Assignments out;
    const QList<TTrackInstrument>& records = posts[before];
    for (int i = 0; i < records.size(); ++i)
      if (records[i].Changed) out.emplace_back(i + 1, records[i].Channel, records[i].Instrument);
    return out;
  }
  // Fills the dialog and takes its post.
  Assignments Fill(const std::vector<instruments_test::Track>& tracks) {
    form.SetupInstList(Options(tracks));
    return NextPost();
  }
  // Picks item `index` of row `row`'s list with the mouse, as the user does.
  void Choose(int row, int index) {
    ui::TComboBox* list = form.cbInstSel[row - 1];
    list->showPopup();
    QAbstractItemView* view = list->view();
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item, QAbstractItemView::PositionAtCenter);
    QApplication::processEvents();
    ASSERT_TRUE(view->viewport()->rect().contains(view->visualRect(item).center()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    ASSERT_EQ(list->currentIndex(), index);
  }
  void Wheel(QWidget* over, int delta) {
    const QPoint at = over->rect().center();
    QWheelEvent wheel(at, over->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
  }

  TFormInstruments form;
  std::vector<QList<TTrackInstrument>> posts;
};

TEST_F(InstrumentsDialogTest, TheFormAsDesigned) {
  EXPECT_EQ(form.windowTitle(), "Instruments");
  EXPECT_EQ(form.size(), QSize(404, 391));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMinMaxButtonsHint);
  EXPECT_EQ(form.VisibleTracks(), 32);
  for (int i : {0, 31}) {
    EXPECT_EQ(form.lbl[i]->text(), QStringLiteral("Track %1").arg(i + 1));
    EXPECT_EQ(form.cbInstSel[i]->width(), 210);
    EXPECT_EQ(form.cbInstSel[i]->Tag, i + 1);
    EXPECT_TRUE(form.edChannel[i]->isReadOnly());
    EXPECT_EQ(form.edChannel[i]->text(), "0");
  }
  EXPECT_EQ(form.btnClose->text(), "Set and close");
  EXPECT_EQ(form.BtnSetDefault->text(), "Set all default");
  EXPECT_EQ(form.cbAllowChange->text(), "Allow intermediate change by the event in MIDI file");
  EXPECT_FALSE(form.cbAllowChange->isVisible());
  EXPECT_FALSE(form.cbAllowChange->isChecked());
  EXPECT_TRUE(form.InhibitProgChange());
}

TEST_F(InstrumentsDialogTest, ChannelsOneTwoAndTenGiveThreeRowsTheLastForPercussion) {
  EXPECT_EQ(Fill({{0, 0}, {1, 33}, {9, 128}}),
            (Assignments{{1, 0, 0}, {2, 1, 33}, {3, 9, kPercussion}}));
  EXPECT_EQ(form.VisibleTracks(), 3);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(form.cbInstSel[i]->isVisible(), i < 3) << "row " << i + 1;
    EXPECT_EQ(form.lbl[i]->isVisible(), i < 3) << "row " << i + 1;
  }
  ui::TComboBox* percussion = form.cbInstSel[2];
  ASSERT_EQ(percussion->count(), 1);
  EXPECT_EQ(percussion->itemText(0), "Percussion (Default)");
  EXPECT_EQ(percussion->currentIndex(), 0);
  EXPECT_EQ(form.edChannel[2]->text(), "10");
  EXPECT_EQ(form.edChannel[1]->text(), "2");
  ui::TComboBox* bass = form.cbInstSel[1];
  EXPECT_EQ(bass->count(), 128);
  EXPECT_EQ(bass->itemText(33), "Electric Bass (finger) (Default)");
  EXPECT_EQ(bass->currentIndex(), -1);
  EXPECT_TRUE(form.BtnSetDefault->isEnabled());
  // The melodic tracks get their programs; the percussion row sends nothing.
  EXPECT_EQ(Sent(), (Lines{"C0 00", "C1 21"}));
  EXPECT_EQ(dialogs.modalTexts, QStringList{});
}

TEST_F(InstrumentsDialogTest, TracksSharingAChannelGiveOneWarningOwnedByTheDialog) {
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QWidget* owner = nullptr;
  dialogs.QueueModal([&](QDialog& d) {
    auto& box = dynamic_cast<QMessageBox&>(d);
    title = box.windowTitle();
    icon = box.icon();
    owner = box.parentWidget();
    box.accept();
  });
  Fill({{0, 0}, {2, 1}, {1, 2}, {4, 3}, {2, 4}});
  EXPECT_EQ(dialogs.modalTexts,
            QStringList{"Channel 3 is used by multiple tracks (2, 5).\nInstrument change for "
                        "this channel affects all these tracks."});
  EXPECT_EQ(title, "Message");
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(owner, &form);
  EXPECT_EQ(dialogs.unscripted, 0);
}

TEST_F(InstrumentsDialogTest, TheFirstFillSendsEveryTrackASecondFillOfTheSameFileNone) {
  const std::vector<instruments_test::Track> file = {{0, 0}, {1, 24}, {3, 56}};
  EXPECT_EQ(Fill(file).size(), 3u);
  EXPECT_EQ(Sent(), (Lines{"C0 00", "C1 18", "C3 38"}));
  midi->ClearSent();
  EXPECT_EQ(Fill(file), Assignments{});
  EXPECT_EQ(Sent(), Lines{});
}

TEST_F(InstrumentsDialogTest, ChoosingViolinForTrackFourSendsOnlyItsChannel) {
  Fill({{0, 0}, {1, 0}, {2, 0}, {5, 0}, {6, 0}});
  midi->ClearSent();
  events.clear();
  Choose(4, 40);
  EXPECT_EQ(NextPost(), (Assignments{{4, 5, 40}}));
  EXPECT_EQ(Sent(), Lines{"C5 28"});
  EXPECT_EQ(events, Lines{"event 0 C5 28"}) << "the player reports the assignment";
}

TEST_F(InstrumentsDialogTest, ThePercussionItemChosenGivesProgramZeroOnChannelTen) {
  Fill({{0, 4}, {9, 128}});
  midi->ClearSent();
  // Its only item is shown already; the user picks it all the same.
  Choose(2, 0);
  EXPECT_EQ(NextPost(), (Assignments{{2, 9, 0}}));
  EXPECT_EQ(Sent(), Lines{"C9 00"});
}

TEST_F(InstrumentsDialogTest, SetAllDefaultSendsTheDefaultsOfEveryListNotShowingThem) {
  Fill({{0, 10}, {1, 20}, {9, 128}});
  midi->ClearSent();
  // Right after a fill the melodic lists show nothing and the percussion list's index 0 is
  // not the percussion entry: every track is sent.
  form.BtnSetDefault->click();
  EXPECT_EQ(NextPost(), (Assignments{{1, 0, 10}, {2, 1, 20}, {3, 9, kPercussion}}));
  EXPECT_EQ(Sent(), (Lines{"C0 0A", "C1 14"}));

  Choose(1, 10);  // its default
  NextPost();
  Choose(2, 40);  // another choice
  NextPost();
  midi->ClearSent();
  form.BtnSetDefault->click();
  EXPECT_EQ(NextPost(), (Assignments{{2, 1, 20}, {3, 9, kPercussion}}));
  EXPECT_EQ(form.cbInstSel[1]->currentIndex(), 40) << "the list keeps showing the choice";
  EXPECT_EQ(Sent(), Lines{"C1 14"});
}

TEST_F(InstrumentsDialogTest, ProgramChangesPlayedBackShowInTheListsOfTheirChannel) {
  Fill({{2, 0}, {3, 0}, {2, 5}, {9, 128}});
  dialogs.modalTexts.clear();
  form.GetChannelEvent({0xC2, 16, 0, {}, 0});
  EXPECT_EQ(form.cbInstSel[0]->currentIndex(), 16);
  EXPECT_EQ(form.cbInstSel[1]->currentIndex(), -1);
  EXPECT_EQ(form.cbInstSel[2]->currentIndex(), 16);
  form.GetChannelEvent({0xB3, 16, 0, {}, 0});  // a controller
  form.GetChannelEvent({0xC9, 16, 0, {}, 0});  // percussion
  EXPECT_EQ(form.cbInstSel[1]->currentIndex(), -1);
  EXPECT_EQ(form.cbInstSel[3]->currentIndex(), 0);
  test_support::SpinFor(20);
  EXPECT_EQ(posts.size(), 1u) << "following playback posts nothing";
  // The file changed track 1's program: "Set all default" sends its default back.
  form.BtnSetDefault->click();
  EXPECT_EQ(NextPost(), (Assignments{{1, 2, 0}, {2, 3, 0}, {3, 2, 5}, {4, 9, kPercussion}}));
}

TEST_F(InstrumentsDialogTest, AfterTheFileIsClosedNoRowIsShownAndSetAllDefaultIsDisabled) {
  Fill({{0, 0}, {1, 0}});
  form.HideAllTracks();
  EXPECT_EQ(form.VisibleTracks(), 0);
  for (int i = 0; i < 32; ++i) {
    EXPECT_FALSE(form.lbl[i]->isVisible());
    EXPECT_FALSE(form.cbInstSel[i]->isVisible());
    EXPECT_FALSE(form.edChannel[i]->isVisible());
  }
  EXPECT_FALSE(form.BtnSetDefault->isEnabled());
  form.ReassignInstrument();
  EXPECT_EQ(NextPost(), Assignments{});
}

TEST_F(InstrumentsDialogTest, ANewDeviceGetsEveryRowAgain) {
  Fill({{0, 3}, {9, 128}});
  midi->ClearSent();
  form.ReassignInstrument();
  EXPECT_EQ(NextPost(), (Assignments{{1, 0, 3}, {2, 9, kPercussion}}));
  EXPECT_EQ(Sent(), Lines{"C0 03"});
}

TEST_F(InstrumentsDialogTest, SetAndCloseHidesTheDialogAndTheCheckBoxPostsItsState) {
  std::vector<bool> allowed;
  QObject::connect(&form, &TFormInstruments::AllowIntermediateChange,
                   [&](bool allow) { allowed.push_back(allow); });
  form.cbAllowChange->click();
  EXPECT_FALSE(form.InhibitProgChange());
  ASSERT_TRUE(test_support::SpinUntil([&] { return !allowed.empty(); }));
  EXPECT_EQ(allowed, std::vector<bool>{true});
  QTest::mouseClick(form.btnClose, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(InstrumentsDialogTest, TheWheelScrollsOneLineOnlyOverTheScrollBox) {
  QScrollBar* bar = form.ScrollBox1->verticalScrollBar();
  ASSERT_TRUE(test_support::SpinUntil([&] { return bar->maximum() > 0; }));
  const int before = form.cbInstSel[2]->currentIndex();
  Wheel(form.cbInstSel[2], -120);
  EXPECT_EQ(bar->value(), bar->singleStep());
  EXPECT_EQ(form.cbInstSel[2]->currentIndex(), before) << "the list under the pointer";
  Wheel(form.edChannel[3], -120);
  EXPECT_EQ(bar->value(), 2 * bar->singleStep());
  Wheel(form.ScrollBox1->viewport(), 120);
  EXPECT_EQ(bar->value(), bar->singleStep());
  Wheel(form.btnClose, -120);
  Wheel(form.BtnSetDefault, 120);
  EXPECT_EQ(bar->value(), bar->singleStep());
}

}  // namespace
