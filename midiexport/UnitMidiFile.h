#pragma once
// The hidden MIDI file tool window that builds the exported Standard MIDI File.
//
// Created once at start-up, last of the forms, and never shown by the program: the main window
// drives it for the export. Its sequence, variables and command logic are the widget-free
// midiseq::MidiFileModel and the editing commands of midiedit::EventEditModel it derives from;
// this class adds the controls that reach the commands.
//
// The command states are applied to the controls on every ChkButtons. The rest of what the
// window shows (the event list, the track chooser, the log, the status bar, the track check
// boxes, the hidden editing panel) is copied from the model by ShowModel: when the window is shown,
// after a command started from one of its controls, and, while it is visible, once after each burst
// of changes made from code. A hidden window costs the export nothing beyond the model's own
// refreshes. The widgets carry the model's names as object names ("Events", "TrkCh", "Log", ...).
// GUI thread only.
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "midiexport/edit/EventEditModel.h"

class QAction;
class QLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTableView;
class TEventListModel;
namespace ui {
class TCheckBox;
class TComboBox;
class TSpeedButton;
}  // namespace ui

class TFormMidiFile : public QWidget, public midiedit::EventEditModel {
  Q_OBJECT
 public:
  explicit TFormMidiFile(QWidget* parent = nullptr);
  ~TFormMidiFile() override;

  // The menu buttons of PanelMenu; each opens its popup below itself.
  ui::TSpeedButton* SpBtnMenuFile = nullptr;
  ui::TSpeedButton* SpBtnMenuEdit = nullptr;
  ui::TSpeedButton* SpBtnMenuTrack = nullptr;
  ui::TSpeedButton* SpBtnMenuActions = nullptr;
  ui::TSpeedButton* SpBtnMenuSettings = nullptr;

  // Tool panels with the event and track buttons.
  QWidget* PanelEdit = nullptr;
  QWidget* PanelTr = nullptr;
  ui::TSpeedButton* BAddEvnt = nullptr;
  ui::TSpeedButton* BEditEvnt = nullptr;
  ui::TSpeedButton* BDelEvnt = nullptr;
  ui::TSpeedButton* BDelEvntT = nullptr;
  ui::TSpeedButton* BDelEvntRange = nullptr;
  ui::TSpeedButton* BDelEvntRangeT = nullptr;
  ui::TSpeedButton* BMoveUp = nullptr;
  ui::TSpeedButton* BMoveDown = nullptr;
  ui::TSpeedButton* BAddTrack = nullptr;
  ui::TSpeedButton* BDelTrack = nullptr;
  QLabel* LblTracks = nullptr;

  // What the model shows: the track chooser `TrkCh`, the event list `Events`, the memo `Log`
  // and the status bar labels `StatusBarLbl1` and `StatusBarLbl2`.
  ui::TComboBox* TrkChBox = nullptr;
  QTableView* EventsView = nullptr;
  TEventListModel* EventsModel = nullptr;
  QPlainTextEdit* LogMemo = nullptr;
  QLabel* StatusBar1 = nullptr;
  QLabel* StatusBar2 = nullptr;

  // The hidden editing panel, which shows the value panel PanelMidiEdit: each control carries
  // its field's name as object name ("DeltaTime", "HexMemo", "EType", ...). Chn and the lists
  // that follow it, and the track check boxes ClbTracks0 (all tracks) to ClbTracks16.
  QWidget* PanelMidiEditBox = nullptr;
  ui::TComboBox* Chn = nullptr;
  ui::TComboBox* CProgram = nullptr;
  ui::TComboBox* Note = nullptr;
  ui::TComboBox* ANote = nullptr;
  std::array<ui::TCheckBox*, 17> ClbTracksBox{};

  // Popup menus and their entries.
  QMenu* PopMainFile = nullptr;
  QMenu* PopMainEdit = nullptr;
  QMenu* PopMainTrack = nullptr;
  QMenu* PopMainActions = nullptr;
  QMenu* PopMainSettings = nullptr;
  QMenu* PopEdit = nullptr;
  QMenu* PopEvnt = nullptr;  // the insert-event menu, built from midiseq::kInsertItems
  QMenu* MConvert = nullptr;
  QMenu* MProfile = nullptr;
  QAction *MNew = nullptr, *MOpen = nullptr, *MSave = nullptr, *MSaveAs = nullptr, *MExit = nullptr;
  QAction *MCut = nullptr, *MCopy = nullptr, *MPaste = nullptr, *MFind = nullptr,
          *MFindNext = nullptr, *MReplace = nullptr, *ChangeChannel1 = nullptr;
  QAction *MAddEvnt = nullptr, *MEditEvnt = nullptr, *MDelEvnt = nullptr, *MDelEvntRange = nullptr,
          *MDelEvntT = nullptr, *MDelEvntRangeT = nullptr, *MMoveUp = nullptr, *MMoveDown = nullptr;
  QAction *MAddTrack = nullptr, *MDelTrack = nullptr, *MDelTracks = nullptr, *MMerge1 = nullptr,
          *MMerge2 = nullptr, *MSplit1 = nullptr, *MSplit2 = nullptr, *MSplit3 = nullptr;
  QAction *MChangeType = nullptr, *MChangeDivision = nullptr, *MShowVars = nullptr,
          *MCalcLen = nullptr, *MStats = nullptr, *MOptimize = nullptr;
  QAction *PCut = nullptr, *PCopy = nullptr, *PPaste = nullptr, *PDel = nullptr,
          *PCopyText = nullptr;
  // The convert entries MFormatMID .. and the view entries MProfileMID .., in the order of
  // midiseq::kProfileEntries.
  std::array<QAction*, midiseq::kProfileCount> MFormat{};
  std::array<QAction*, midiseq::kProfileCount> MProfileItem{};
  // The device entries of the Settings menu, which the window keeps without a function.
  QMenu *MMidiOut = nullptr, *MWin32 = nullptr, *MMidiIn = nullptr, *MInWin32 = nullptr;
  QAction *MSynth = nullptr, *MW32Refresh = nullptr, *MW32Mapper = nullptr, *MIW32Refresh = nullptr,
          *MIOConf = nullptr, *MLoopSong = nullptr;
  // Two hidden panels with a button each that does nothing.
  QWidget *PanelTest = nullptr, *PanelTest2 = nullptr;
  ui::TSpeedButton *SpBtnTest = nullptr, *SpBtnTest2 = nullptr;
  // The shortcut actions Ctrl+1 to Ctrl+5 (index 1 to 5). They answer only while this window
  // is the active one.
  std::array<QAction*, 6> Action{};

  // The export's entry points: Save as asks for the file and starts an export into it, Save
  // does the same, SaveMidi starts the export for the score program into its fixed file.
  void MSaveAsClick(QObject* Sender);
  void MSaveClick(QObject* Sender);
  void SaveMidi();

  void ChkButtons() override;
  // Copies the model's rows, track list, log, status texts and check boxes into the controls.
  void ShowModel();

  // Handlers of the window's own controls.
  void MExitClick(QObject* Sender = nullptr);
  void EventsSelectCell(int Col, int Row);
  void EventsHeaderClick(int Col);
  void EventsTopLeftChanged(QObject* Sender = nullptr);
  // The panel's control of a field, found by its name.
  template <class W>
  W* PanelControl(const char* name) const {
    return PanelMidiEditBox->findChild<W*>(QString::fromLatin1(name));
  }

 protected:
  void PopUpEventMenu() override;
  // Paste answers only while the event list has the window's focus.
  bool EventsHasFocus() const override;
  void PutOnClipboard(const QString& text) override;
  void showEvent(QShowEvent* event) override;

 private:
  using ModelCommand = void (midiedit::EventEditModel::*)(QObject*);
  void CreateMenus();
  // MidiFileMenus.cpp: the insert-event menu with its shortcut actions, the device entries of
  // the Settings menu and the test panels.
  void CreateInsertMenu();
  void CreateDeviceMenus();
  void CreateTestPanels(QLayout* layout);
  void RunInsert(uint8_t E, uint8_t Parm);
  void CreateEditPanel();
  ui::TSpeedButton* MakeButton(QWidget* panel, const QString& name, const QString& text,
                               ModelCommand handler = nullptr);
  QAction* MakeEntry(QMenu* menu, const QString& name, const QString& text,
                     ModelCommand handler = nullptr);
  ui::TSpeedButton* MakeMenuButton(QWidget* panel, const QString& name, const QString& text,
                                   QMenu* menu);
  // Runs a command from one of the window's controls, then shows its outcome.
  void RunCommand(QObject* sender, ModelCommand handler);
  void ScheduleShowModel();
  void ShowEventList();
  void ShowTrackChooser();
  void ShowPanel();

  bool showing_ = false;      // ShowModel is copying into the controls
  bool showPending_ = false;  // a deferred ShowModel is on its way
  // Copies one field of the value panel into its control.
  std::vector<std::function<void()>> panelViews_;
};

extern TFormMidiFile* FormMidiFile;
