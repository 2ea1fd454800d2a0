#include "midiexport/UnitMidiFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "midiexport/EventListModel.h"
#include "shell/UnitMain.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Events.h"
#include "ui/SpeedButton.h"

TFormMidiFile* FormMidiFile = nullptr;

using midiedit::EventEditModel;
using midiseq::MidiFileModel;

namespace {

constexpr int kColumnWidths[midiseq::EventGrid::kColumns] = {50, 70, 60, 200, 606};

QWidget* Row(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  return panel;
}

// The root and key of track 1 on the main window, when it has them.
midiseq::RootKey MainWindowRootKey() {
  midiseq::RootKey key;
  if (!FormMain) return key;
  if (const ui::TComboBox* root = FormMain->CBoxRoot[1]) {
    key.RootIndex = root->ItemIndex();
    key.RootText = root->currentText();
  }
  if (const QComboBox* mode = FormMain->CBoxKey[1]) key.KeyIndex = mode->currentIndex();
  return key;
}

}  // namespace

TFormMidiFile::TFormMidiFile(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormMidiFile"));
  setWindowTitle(QStringLiteral("MidiFile"));
  // Closing the tool window never ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  ReadRootKey = MainWindowRootKey;

  auto* layout = new QVBoxLayout(this);
  QWidget* panelMenu = Row(this, "PanelMenu");
  LogMemo = new QPlainTextEdit(this);
  LogMemo->setObjectName(QStringLiteral("Log"));
  LogMemo->setReadOnly(true);
  LogMemo->setMaximumHeight(120);
  PanelEdit = Row(this, "PanelEdit");
  PanelTr = Row(this, "PanelTr");

  EventsView = new QTableView(this);
  EventsView->setObjectName(QStringLiteral("Events"));
  EventsModel = new TEventListModel(MidiFileModel::Events, this);
  EventsView->setModel(EventsModel);
  EventsView->verticalHeader()->hide();
  EventsView->setSelectionMode(QAbstractItemView::SingleSelection);
  EventsView->setSelectionBehavior(QAbstractItemView::SelectItems);
  EventsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 0; c < midiseq::EventGrid::kColumns; ++c)
    EventsView->setColumnWidth(c, kColumnWidths[c]);
  connect(EventsView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (showing_ || !current.isValid()) return;
            ui::Guard([&] { EventsSelectCell(current.column(), current.row()); });
          });
  connect(EventsView->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int col) { ui::Guard([&] { EventsHeaderClick(col); }); });
  // The clipboard menu is the event list's context menu.
  EventsView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(EventsView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopEdit->popup(EventsView->viewport()->mapToGlobal(at)); });

  QWidget* statusBar = Row(this, "StatusBar");
  StatusBar1 = new QLabel(statusBar);
  StatusBar1->setObjectName(QStringLiteral("StatusBarLbl1"));
  StatusBar2 = new QLabel(statusBar);
  StatusBar2->setObjectName(QStringLiteral("StatusBarLbl2"));
  statusBar->layout()->addWidget(StatusBar1);
  statusBar->layout()->addWidget(StatusBar2);

  layout->addWidget(panelMenu);
  layout->addWidget(LogMemo);
  layout->addWidget(PanelEdit);
  layout->addWidget(PanelTr);
  layout->addWidget(EventsView, 1);
  layout->addWidget(statusBar);

  BAddEvnt = MakeButton(PanelEdit, "BAddEvnt", "AddE", &MidiFileModel::BAddEvntClick);
  BEditEvnt = MakeButton(PanelEdit, "BEditEvnt", "EditE", &EventEditModel::BEditEvntClick);
  BDelEvnt = MakeButton(PanelEdit, "BDelEvnt", "DelE", &MidiFileModel::BDelEvntClick);
  BDelEvntT = MakeButton(PanelEdit, "BDelEvntT", "DelET", &MidiFileModel::BDelEvntTClick);
  BDelEvntRange =
      MakeButton(PanelEdit, "BDelEvntRange", "DelERng", &MidiFileModel::BDelEvntRangeClick);
  BDelEvntRangeT =
      MakeButton(PanelEdit, "BDelEvntRangeT", "DelERT", &MidiFileModel::BDelEvntRangeTClick);
  BMoveUp = MakeButton(PanelEdit, "BMoveUp", "MoveUp", &EventEditModel::BMoveUpClick);
  BMoveDown = MakeButton(PanelEdit, "BMoveDown", "MoveDn", &EventEditModel::BMoveDownClick);

  LblTracks = new QLabel(QStringLiteral("Traks:"), PanelTr);
  LblTracks->setObjectName(QStringLiteral("LblTracks"));
  PanelTr->layout()->addWidget(LblTracks);
  TrkChBox = new ui::TComboBox(PanelTr, QStringLiteral("TrkCh"));
  TrkChBox->setMinimumWidth(200);
  TrkChBox->OnChange = [this](QObject* sender) {
    MidiFileModel::TrkCh.ItemIndex = TrkChBox->ItemIndex();
    TrkChChange(sender);
    ShowModel();
  };
  PanelTr->layout()->addWidget(TrkChBox);
  BAddTrack = MakeButton(PanelTr, "BAddTrack", "AddTr", &MidiFileModel::BAddTrackClick);
  BDelTrack = MakeButton(PanelTr, "BDelTrack", "DelTr", &MidiFileModel::BDelTrackClick);
  static_cast<QHBoxLayout*>(PanelTr->layout())->addStretch();

  CreateMenus();
  SpBtnMenuFile = MakeMenuButton(panelMenu, "SpBtnMenuFile", "File", PopMainFile);
  SpBtnMenuEdit = MakeMenuButton(panelMenu, "SpBtnMenuEdit", "Edit", PopMainEdit);
  SpBtnMenuTrack = MakeMenuButton(panelMenu, "SpBtnMenuTrack", "Track", PopMainTrack);
  SpBtnMenuActions = MakeMenuButton(panelMenu, "SpBtnMenuActions", "Actions", PopMainActions);
  SpBtnMenuSettings = MakeMenuButton(panelMenu, "SpBtnMenuSettings", "Settings", PopMainSettings);
  static_cast<QHBoxLayout*>(panelMenu->layout())->addStretch();

  CreateEditPanel();
  CreateTestPanels(layout);
  resize(1040, 640);
  // The window lives until the process ends; its sequence and buffers go when the program ends.
  if (QCoreApplication* app = QCoreApplication::instance())
    connect(app, &QCoreApplication::aboutToQuit, this, [this] { ReleaseModule(); });
}

TFormMidiFile::~TFormMidiFile() {
  FormDestroy();
  ReleaseModule();
}

void TFormMidiFile::CreateMenus() {
  PopMainFile = new QMenu(this);
  PopMainFile->setObjectName(QStringLiteral("PopMainFile"));
  MNew = MakeEntry(PopMainFile, "MNew", "New", &MidiFileModel::MNewClick);
  MOpen = MakeEntry(PopMainFile, "MOpen", "Open");
  MSave = MakeEntry(PopMainFile, "MSave", "Save");
  MSaveAs = MakeEntry(PopMainFile, "MSaveAs", "Save as...");
  connect(MSave, &QAction::triggered, this, [this] { ui::Guard([&] { MSaveClick(MSave); }); });
  connect(MSaveAs, &QAction::triggered, this,
          [this] { ui::Guard([&] { MSaveAsClick(MSaveAs); }); });
  MExit = MakeEntry(PopMainFile, "MExit", "Exit");
  connect(MExit, &QAction::triggered, this, [this] { MExitClick(MExit); });

  PopMainEdit = new QMenu(this);
  PopMainEdit->setObjectName(QStringLiteral("PopMainEdit"));
  MCut = MakeEntry(PopMainEdit, "MCut", "Cut", &MidiFileModel::PCutClick);
  MCopy = MakeEntry(PopMainEdit, "MCopy", "Copy", &MidiFileModel::PCopyClick);
  MPaste = MakeEntry(PopMainEdit, "MPaste", "Paste", &MidiFileModel::PPasteClick);
  MFind = MakeEntry(PopMainEdit, "MFind", "Find", &EventEditModel::MFindClick);
  MFindNext = MakeEntry(PopMainEdit, "MFindNext", "Find next", &EventEditModel::MFindNextClick);
  MReplace = MakeEntry(PopMainEdit, "MReplace", "Replace", &EventEditModel::MReplaceClick);
  ChangeChannel1 = MakeEntry(PopMainEdit, "ChangeChannel1", "Change channel",
                             &MidiFileModel::ChangeChannel1Click);
  MAddEvnt = MakeEntry(PopMainEdit, "MAddEvnt", "Add event", &MidiFileModel::BAddEvntClick);
  MEditEvnt = MakeEntry(PopMainEdit, "MEditEvnt", "Edit event", &EventEditModel::BEditEvntClick);
  MDelEvnt = MakeEntry(PopMainEdit, "MDelEvnt", "Delete event", &MidiFileModel::BDelEvntClick);
  MDelEvntRange = MakeEntry(PopMainEdit, "MDelEvntRange", "Delete range of events",
                            &MidiFileModel::BDelEvntRangeClick);
  MDelEvntT = MakeEntry(PopMainEdit, "MDelEvntT", "Delete event with time saving",
                        &MidiFileModel::BDelEvntTClick);
  MDelEvntRangeT = MakeEntry(PopMainEdit, "MDelEvntRangeT", "Delete range with time saving",
                             &MidiFileModel::BDelEvntRangeTClick);
  MMoveUp = MakeEntry(PopMainEdit, "MMoveUp", "Move event up", &EventEditModel::BMoveUpClick);
  MMoveDown =
      MakeEntry(PopMainEdit, "MMoveDown", "Move event down", &EventEditModel::BMoveDownClick);

  PopMainTrack = new QMenu(this);
  PopMainTrack->setObjectName(QStringLiteral("PopMainTrack"));
  MAddTrack = MakeEntry(PopMainTrack, "MAddTrack", "Add track", &MidiFileModel::BAddTrackClick);
  MDelTrack = MakeEntry(PopMainTrack, "MDelTrack", "Delete track", &MidiFileModel::BDelTrackClick);
  MDelTracks =
      MakeEntry(PopMainTrack, "MDelTracks", "Delete other tracks", &MidiFileModel::MDelTracksClick);
  MMerge1 =
      MakeEntry(PopMainTrack, "MMerge1", "Merge tracks by ticks", &MidiFileModel::MMerge1Click);
  MMerge2 =
      MakeEntry(PopMainTrack, "MMerge2", "Merge tracks by order", &MidiFileModel::MMerge2Click);
  MSplit1 =
      MakeEntry(PopMainTrack, "MSplit1", "Split track by channels", &MidiFileModel::MSplit1Click);
  MSplit2 =
      MakeEntry(PopMainTrack, "MSplit2", "Split track by program", &MidiFileModel::MSplit2Click);
  MSplit3 = MakeEntry(PopMainTrack, "MSplit3", "Split track by note");

  PopMainActions = new QMenu(this);
  PopMainActions->setObjectName(QStringLiteral("PopMainActions"));
  MChangeType = MakeEntry(PopMainActions, "MChangeType", "Change MIDI type",
                          &EventEditModel::MChangeTypeClick);
  MChangeDivision = MakeEntry(PopMainActions, "MChangeDivision", "Change division",
                              &EventEditModel::MChangeDivisionClick);
  MConvert = PopMainActions->addMenu(QStringLiteral("Convert events"));
  MConvert->setObjectName(QStringLiteral("MConvert"));
  MShowVars = MakeEntry(PopMainActions, "MShowVars", "Show internal variables",
                        &MidiFileModel::MShowVarsClick);
  MCalcLen =
      MakeEntry(PopMainActions, "MCalcLen", "Calculate song length", &MidiFileModel::MCalcLenClick);
  MStats =
      MakeEntry(PopMainActions, "MStats", "Calculate song statistics", &MidiFileModel::MStatsClick);
  MOptimize =
      MakeEntry(PopMainActions, "MOptimize", "Optimize song size", &MidiFileModel::MOptimizeClick);

  PopMainSettings = new QMenu(this);
  PopMainSettings->setObjectName(QStringLiteral("PopMainSettings"));
  MProfile = PopMainSettings->addMenu(QStringLiteral("Event view profile"));
  MProfile->setObjectName(QStringLiteral("MProfile"));
  for (int i = 0; i < midiseq::kProfileCount; ++i) {
    const midiseq::ProfileEntry& p = midiseq::kProfileEntries[size_t(i)];
    MFormat[size_t(i)] = MakeEntry(MConvert, p.ConvertName, p.ConvertCaption);
    MProfileItem[size_t(i)] = MakeEntry(MProfile, p.ViewName, p.ViewCaption);
    MFormat[size_t(i)]->setCheckable(true);
    MProfileItem[size_t(i)]->setCheckable(true);
    const QByteArray profile(p.Profile);
    connect(MFormat[size_t(i)], &QAction::triggered, this, [this, profile] {
      ui::Guard([&] {
        MFormatClick(profile);
        ShowModel();
      });
    });
    connect(MProfileItem[size_t(i)], &QAction::triggered, this, [this, profile] {
      ui::Guard([&] {
        MProfileClick(profile);
        ShowModel();
      });
    });
  }
  CreateDeviceMenus();

  PopEdit = new QMenu(this);
  PopEdit->setObjectName(QStringLiteral("PopEdit"));
  PCut = MakeEntry(PopEdit, "PCut", "Cut", &MidiFileModel::PCutClick);
  PCopy = MakeEntry(PopEdit, "PCopy", "Copy", &MidiFileModel::PCopyClick);
  PPaste = MakeEntry(PopEdit, "PPaste", "Paste", &MidiFileModel::PPasteClick);
  PDel = MakeEntry(PopEdit, "PDel", "Delete", &MidiFileModel::BDelEvntTClick);
  PCopyText = MakeEntry(PopEdit, "PCopyText", "Copy text", &MidiFileModel::PCopyTextClick);

  CreateInsertMenu();
}

ui::TSpeedButton* TFormMidiFile::MakeButton(QWidget* panel, const QString& name,
                                            const QString& text, ModelCommand handler) {
  auto* b = new ui::TSpeedButton(panel, name);
  b->setText(text);
  if (handler) b->OnClick = [this, handler](QObject* sender) { RunCommand(sender, handler); };
  panel->layout()->addWidget(b);
  return b;
}

QAction* TFormMidiFile::MakeEntry(QMenu* menu, const QString& name, const QString& text,
                                  ModelCommand handler) {
  QAction* a = menu->addAction(text);
  a->setObjectName(name);
  if (handler)
    connect(a, &QAction::triggered, this,
            [this, a, handler] { ui::Guard([&] { RunCommand(a, handler); }); });
  return a;
}

// The popup opens 30 units below the button's top-left corner.
ui::TSpeedButton* TFormMidiFile::MakeMenuButton(QWidget* panel, const QString& name,
                                                const QString& text, QMenu* menu) {
  auto* b = new ui::TSpeedButton(panel, name);
  b->setText(text);
  b->OnClick = [b, menu](QObject*) { menu->popup(b->mapToGlobal(QPoint(0, 30))); };
  panel->layout()->addWidget(b);
  return b;
}

void TFormMidiFile::RunCommand(QObject* sender, ModelCommand handler) {
  (this->*handler)(sender);
  ShowModel();
}

// The menu opens 30 units below the add-event button's top-left corner, from the button and
// from its menu entry alike.
void TFormMidiFile::PopUpEventMenu() {
  PopEvnt->popup(BAddEvnt->mapToGlobal(QPoint(0, 30)));
}

void TFormMidiFile::MExitClick(QObject*) {
  close();
}
