#pragma once
// The hidden MIDI file tool window that builds the exported Standard MIDI File.
//
// Created once at start-up, last of the forms, and never shown by the program: the main window
// drives it for the export. Its sequence, variables and command logic are the widget-free
// midiseq::MidiFileModel it derives from; this class adds the controls that reach the commands
// and applies the model's enabling to them. GUI thread only.
#include <QWidget>

#include "midiexport/sequence/MidiFileModel.h"

class QAction;
class QMenu;
namespace ui {
class TSpeedButton;
}  // namespace ui

class TFormMidiFile : public QWidget, public midiseq::MidiFileModel {
  Q_OBJECT
 public:
  explicit TFormMidiFile(QWidget* parent = nullptr);
  ~TFormMidiFile() override { FormDestroy(); }

  // Tool panels with the add and delete buttons.
  QWidget* PanelEdit = nullptr;
  QWidget* PanelTr = nullptr;
  ui::TSpeedButton* BAddEvnt = nullptr;
  ui::TSpeedButton* BDelEvnt = nullptr;
  ui::TSpeedButton* BDelEvntT = nullptr;
  ui::TSpeedButton* BDelEvntRange = nullptr;
  ui::TSpeedButton* BDelEvntRangeT = nullptr;
  ui::TSpeedButton* BAddTrack = nullptr;
  ui::TSpeedButton* BDelTrack = nullptr;

  // Popup menus and their entries.
  QMenu* PopMainFile = nullptr;
  QMenu* PopMainEdit = nullptr;
  QMenu* PopMainTrack = nullptr;
  QMenu* PopEdit = nullptr;
  QMenu* PopEvnt = nullptr;  // the insert-event menu
  QAction* MNew = nullptr;
  QAction* MAddEvnt = nullptr;
  QAction* MDelEvnt = nullptr;
  QAction* MDelEvntRange = nullptr;
  QAction* MDelEvntT = nullptr;
  QAction* MDelEvntRangeT = nullptr;
  QAction* MAddTrack = nullptr;
  QAction* MDelTrack = nullptr;
  QAction* MDelTracks = nullptr;
  QAction* PDel = nullptr;

  void ChkButtons() override;

 protected:
  void PopUpEventMenu() override;

 private:
  using ModelCommand = void (midiseq::MidiFileModel::*)(QObject*);
  ui::TSpeedButton* MakeButton(QWidget* panel, const QString& name, const QString& text,
                               ModelCommand handler);
  QAction* MakeEntry(QMenu* menu, const QString& name, const QString& text, ModelCommand handler);
};

extern TFormMidiFile* FormMidiFile;
