#include "midiexport/UnitMidiFile.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "shell/UnitMain.h"
#include "ui/Events.h"
#include "ui/SpeedButton.h"

TFormMidiFile* FormMidiFile = nullptr;

using midiseq::MidiFileModel;

TFormMidiFile::TFormMidiFile(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormMidiFile"));
  setWindowTitle(QStringLiteral("MidiFile"));

  auto* layout = new QVBoxLayout(this);
  PanelEdit = new QWidget(this);
  PanelEdit->setObjectName(QStringLiteral("PanelEdit"));
  new QHBoxLayout(PanelEdit);
  PanelTr = new QWidget(this);
  PanelTr->setObjectName(QStringLiteral("PanelTr"));
  new QHBoxLayout(PanelTr);
  layout->addWidget(PanelEdit);
  layout->addWidget(PanelTr);
  layout->addStretch();

  BAddEvnt = MakeButton(PanelEdit, "BAddEvnt", "AddE", &MidiFileModel::BAddEvntClick);
  BDelEvnt = MakeButton(PanelEdit, "BDelEvnt", "DelE", &MidiFileModel::BDelEvntClick);
  BDelEvntT = MakeButton(PanelEdit, "BDelEvntT", "DelET", &MidiFileModel::BDelEvntTClick);
  BDelEvntRange =
      MakeButton(PanelEdit, "BDelEvntRange", "DelERng", &MidiFileModel::BDelEvntRangeClick);
  BDelEvntRangeT =
      MakeButton(PanelEdit, "BDelEvntRangeT", "DelERT", &MidiFileModel::BDelEvntRangeTClick);
  BAddTrack = MakeButton(PanelTr, "BAddTrack", "AddTr", &MidiFileModel::BAddTrackClick);
  BDelTrack = MakeButton(PanelTr, "BDelTrack", "DelTr", &MidiFileModel::BDelTrackClick);

  PopMainFile = new QMenu(this);
  PopMainFile->setObjectName(QStringLiteral("PopMainFile"));
  MNew = MakeEntry(PopMainFile, "MNew", "New", &MidiFileModel::MNewClick);

  PopMainEdit = new QMenu(this);
  PopMainEdit->setObjectName(QStringLiteral("PopMainEdit"));
  MAddEvnt = MakeEntry(PopMainEdit, "MAddEvnt", "Add event", &MidiFileModel::BAddEvntClick);
  MDelEvnt = MakeEntry(PopMainEdit, "MDelEvnt", "Delete event", &MidiFileModel::BDelEvntClick);
  MDelEvntRange = MakeEntry(PopMainEdit, "MDelEvntRange", "Delete range of events",
                            &MidiFileModel::BDelEvntRangeClick);
  MDelEvntT = MakeEntry(PopMainEdit, "MDelEvntT", "Delete event with time saving",
                        &MidiFileModel::BDelEvntTClick);
  MDelEvntRangeT = MakeEntry(PopMainEdit, "MDelEvntRangeT", "Delete range with time saving",
                             &MidiFileModel::BDelEvntRangeTClick);
  // The event entries start disabled, as the window has no sequence yet.
  for (QAction* a : {MAddEvnt, MDelEvnt, MDelEvntRange, MDelEvntT, MDelEvntRangeT})
    a->setEnabled(false);

  PopMainTrack = new QMenu(this);
  PopMainTrack->setObjectName(QStringLiteral("PopMainTrack"));
  MAddTrack = MakeEntry(PopMainTrack, "MAddTrack", "Add track", &MidiFileModel::BAddTrackClick);
  MDelTrack = MakeEntry(PopMainTrack, "MDelTrack", "Delete track", &MidiFileModel::BDelTrackClick);
  MDelTracks =
      MakeEntry(PopMainTrack, "MDelTracks", "Delete other tracks", &MidiFileModel::MDelTracksClick);

  PopEdit = new QMenu(this);
  PopEdit->setObjectName(QStringLiteral("PopEdit"));
  PDel = MakeEntry(PopEdit, "PDel", "Delete", &MidiFileModel::BDelEvntTClick);

  PopEvnt = new QMenu(this);
  PopEvnt->setObjectName(QStringLiteral("PopEvnt"));
}

ui::TSpeedButton* TFormMidiFile::MakeButton(QWidget* panel, const QString& name,
                                            const QString& text, ModelCommand handler) {
  auto* b = new ui::TSpeedButton(panel, name);
  b->setText(text);
  b->OnClick = [this, handler](QObject* sender) { (this->*handler)(sender); };
  panel->layout()->addWidget(b);
  return b;
}

QAction* TFormMidiFile::MakeEntry(QMenu* menu, const QString& name, const QString& text,
                                  ModelCommand handler) {
  QAction* a = menu->addAction(text);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this,
          [this, a, handler] { ui::Guard([&] { (this->*handler)(a); }); });
  return a;
}

void TFormMidiFile::ChkButtons() {
  MidiFileModel::ChkButtons();
  BAddTrack->setEnabled(Enabled.AddTrack);
  MAddTrack->setEnabled(Enabled.AddTrack);
  BAddEvnt->setEnabled(Enabled.AddEvnt);
  MAddEvnt->setEnabled(Enabled.AddEvnt);
  BDelTrack->setEnabled(Enabled.DelTrack);
  MDelTrack->setEnabled(Enabled.DelTrack);
  MDelTracks->setEnabled(Enabled.DelTracks);
  for (ui::TSpeedButton* b : {BDelEvnt, BDelEvntT, BDelEvntRange, BDelEvntRangeT})
    b->setEnabled(Enabled.DelEvnt);
  for (QAction* a : {MDelEvnt, MDelEvntT, MDelEvntRange, MDelEvntRangeT, PDel})
    a->setEnabled(Enabled.DelEvnt);
}

// The menu opens 30 units below the add-event button's top-left corner, from the button and
// from its menu entry alike.
void TFormMidiFile::PopUpEventMenu() {
  PopEvnt->popup(BAddEvnt->mapToGlobal(QPoint(0, 30)));
}

void TFormMain::SpBtnSheetClick(QObject*) {}
