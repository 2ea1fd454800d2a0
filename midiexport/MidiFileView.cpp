// What the tool window shows of its model: the command states, the event list, the track
// chooser, the log, the status bar and the track check boxes.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <initializer_list>

#include "midiexport/EventListModel.h"
#include "midiexport/UnitMidiFile.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Events.h"
#include "ui/SpeedButton.h"

using midiseq::MidiFileModel;

namespace {

void Enable(bool on, std::initializer_list<QWidget*> widgets,
            std::initializer_list<QAction*> actions) {
  for (QWidget* w : widgets) w->setEnabled(on);
  for (QAction* a : actions) a->setEnabled(on);
}

}  // namespace

void TFormMidiFile::ChkButtons() {
  MidiFileModel::ChkButtons();
  const midiseq::CommandEnabling& e = Enabled;
  Enable(e.AddTrack, {BAddTrack, SpBtnMenuTrack, SpBtnMenuEdit}, {MAddTrack, MSave, MSaveAs});
  Enable(e.DelTrack, {BDelTrack}, {MDelTrack});
  Enable(e.DelTracks, {}, {MDelTracks});
  Enable(e.TrackList, {LblTracks, TrkChBox, EventsView}, {});
  Enable(e.Paste, {}, {MPaste, PPaste});
  Enable(e.AddEvnt, {BAddEvnt, SpBtnMenuActions},
         {MAddEvnt, Action[1], Action[2], Action[3], Action[4], Action[5], MOptimize, MFind,
          MReplace, MProfile->menuAction()});
  Enable(e.DelEvnt, {BEditEvnt, BDelEvnt, BDelEvntRange, BDelEvntT, BDelEvntRangeT},
         {MEditEvnt, MDelEvnt, MDelEvntRange, MDelEvntT, MDelEvntRangeT, MCut, PCut, MCopy, PCopy,
          PCopyText, PDel, MSplit1, MSplit2, MSplit3});
  Enable(e.MoveUp, {BMoveUp}, {MMoveUp});
  Enable(e.MoveDown, {BMoveDown}, {MMoveDown});
  Enable(e.Merge, {}, {MMerge1, MMerge2});
  MFindNext->setEnabled(FindNextEnabled);
  for (size_t i = 0; i < MFormat.size(); ++i) {
    MFormat[i]->setEnabled(e.ConvertEnabled[i]);
    MFormat[i]->setChecked(e.ConvertChecked[i]);
    MProfileItem[i]->setEnabled(e.ViewEnabled[i]);
    MProfileItem[i]->setChecked(e.ViewChecked[i]);
  }
  ScheduleShowModel();
}

// Changes made from code (the export among them) reach a visible window once they pause.
void TFormMidiFile::ScheduleShowModel() {
  if (!isVisible() || showPending_) return;
  showPending_ = true;
  QTimer::singleShot(0, this, [this] {
    showPending_ = false;
    ui::Guard([this] { ShowModel(); });
  });
}

void TFormMidiFile::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ShowModel();
}

void TFormMidiFile::ShowModel() {
  showing_ = true;
  ShowTrackChooser();
  ShowEventList();
  ShowPanel();
  const QString log = Log.join(u'\n');
  if (LogMemo->toPlainText() != log) {
    LogMemo->setPlainText(log);
    LogMemo->verticalScrollBar()->setValue(LogMemo->verticalScrollBar()->maximum());
  }
  StatusBar1->setText(StatusBarLbl1);
  StatusBar2->setText(StatusBarLbl2);
  for (size_t k = 0; k < ClbTracksBox.size(); ++k) {
    ClbTracksBox[k]->setText(ClbTracks[k].Text);
    ClbTracksBox[k]->setVisible(ClbTracks[k].Visible);
    ClbTracksBox[k]->SetIsChecked(ClbTracks[k].Checked);
  }
  showing_ = false;
}

void TFormMidiFile::ShowTrackChooser() {
  QStringList shown;
  for (int i = 0; i < TrkChBox->count(); ++i) shown << TrkChBox->itemText(i);
  if (shown != MidiFileModel::TrkCh.Items) {
    TrkChBox->Clear();
    TrkChBox->AddItems(MidiFileModel::TrkCh.Items);
  }
  const QSignalBlocker quiet(TrkChBox);
  TrkChBox->setCurrentIndex(MidiFileModel::TrkCh.ItemIndex);
}

void TFormMidiFile::ShowEventList() {
  EventsModel->Reload();
  const QModelIndex current = EventsModel->index(Events.Row, Events.Col);
  EventsView->setCurrentIndex(current);
  EventsView->scrollTo(current);
}

void TFormMidiFile::EventsSelectCell(int Col, int Row) {
  Events.Col = Col;
  Events.SetRow(Row);
  ChkButtons();
}

void TFormMidiFile::EventsHeaderClick(int) {
  ChkButtons();
}

void TFormMidiFile::EventsTopLeftChanged(QObject*) {
  FillEvents(MidiFileModel::TrkCh.ItemIndex);
}
