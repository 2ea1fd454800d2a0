#pragma once
// TFormInstruments: the dialog where the user chooses the instrument each track of the open
// file plays with. One row per track (up to 32): "Track n", a list of the 128 General MIDI
// programs with the file's own marked " (Default)", and the track's channel.
//
// The dialog never talks to the player. Its assignments reach the main window as a queued
// call of AssignInstruments, carrying copies of the records of the rows in use; the window
// sends each record marked Changed to the player. The hidden check box reaches it the same way
// through AllowIntermediateChange.
//
// Threads: GUI thread only.
#include <QList>
#include <QWidget>
#include <array>

#include "viewer/instruments/InstrumentTables.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace ui {
class TComboBox;
}
namespace clefwarden::playback {
struct TMidiEvent;
}

namespace clefwarden::instruments {

class TFormInstruments : public QWidget {
  Q_OBJECT
 public:
  explicit TFormInstruments(QWidget* AOwner = nullptr);

  // Fills the rows for a newly opened file, warns of channels that several tracks share and
  // posts the assignments.
  void SetupInstList(const TMidiOptions& Options);
  // No row in use; "Set all default" is disabled.
  void HideAllTracks();
  // Marks every row whose list does not show its default, to be sent with the default.
  void SetToAllDefault();
  // Marks every row and posts them (after the output device changed).
  void ReassignInstrument();
  // A program change played back: the lists of the tracks on its channel show it.
  void GetChannelEvent(const playback::TMidiEvent& Event);
  // The file's program changes are to be blocked: the check box is not ticked.
  bool InhibitProgChange() const;
  int32_t VisibleTracks() const { return fTables.VisibleTracks; }
  const TInstrumentTables& Tables() const { return fTables; }

  // Handlers.
  void cbInstSelChange(QObject* Sender);
  void btnCloseClick();
  void BtnSetDefaultClick();
  void cbAllowChangeClick();
  void FormMouseWheelDown(const QPoint& GlobalPos);
  void FormMouseWheelUp(const QPoint& GlobalPos);

  QScrollArea* ScrollBox1 = nullptr;
  QLabel* Label54 = nullptr;
  QLabel* Label55 = nullptr;
  std::array<QLabel*, kInstrumentRows> lbl{};
  std::array<ui::TComboBox*, kInstrumentRows> cbInstSel{};
  std::array<QLineEdit*, kInstrumentRows> edChannel{};
  QPushButton* btnClose = nullptr;
  QPushButton* BtnSetDefault = nullptr;
  QCheckBox* cbAllowChange = nullptr;

 Q_SIGNALS:
  // The records of the rows in use; those marked Changed are to be assigned.
  void AssignInstruments(const QList<clefwarden::instruments::TTrackInstrument>& Records);
  // The check box was clicked: true lets the file's program changes through.
  void AllowIntermediateChange(bool Allow);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

 private:
  void FormCreate();
  void ShowRow(int Index, bool Visible);
  void ScrollOneLine(const QPoint& GlobalPos, bool Down);
  void WheelAt(const QPoint& GlobalPos, int Delta);
  void PostAssignments();

  TInstrumentTables fTables;
  QWidget* fRows = nullptr;
};

}  // namespace clefwarden::instruments
