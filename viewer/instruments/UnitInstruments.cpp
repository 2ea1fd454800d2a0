/*
 * Builds the instruments dialog and ties its widgets to the row records in fTables. SetupInstList
 * refills the rows from a file's options; a choice in a list, the default button or
 * ReassignInstrument then marks records, and PostAssignments emits copies of them once control is
 * back in the event loop. Played program changes travel the other way and move only the lists, not
 * the records. The tables number rows from 1 and the widget arrays from 0, so code passing between
 * the two shifts by one.
 */
#include "viewer/instruments/UnitInstruments.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "viewer/playback/MidiFile3.h"

namespace clefwarden::instruments {

namespace {

constexpr int kRowPitch = 28;
constexpr int kFirstRowTop = 29;
constexpr int kRowHeight = 21;
constexpr int kLabelLeft = 8;
constexpr int kListLeft = 60;
constexpr int kListWidth = 210;
constexpr int kChannelLeft = 284;
constexpr int kChannelWidth = 34;

// Takes a 0-based row: row 0 starts at 29, row 2 at 29 + 2 * 28 = 85. Given a row count, it yields
// the bottom of the last row's slot, which RowsSize builds its height on.
int RowTop(int Index) {
  return kFirstRowTop + Index * kRowPitch;
}

// The rows' area holds every column; the scroll box widens it to its own width once the
// dialog has its size.
QSize RowsSize(int Rows) {
  return QSize(kChannelLeft + kChannelWidth + kLabelLeft, RowTop(Rows) + 4);
}

}  // namespace

TFormInstruments::TFormInstruments(QWidget* AOwner)
    : QWidget(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FormInstruments"));
  setWindowTitle(QStringLiteral("Instruments"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setFixedSize(404, 391);

  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setGeometry(8, 8, 376, 311);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox1->verticalScrollBar()->setTracking(true);
  ScrollBox1->verticalScrollBar()->setSingleStep(kRowPitch);
  fRows = new QWidget;
  fRows->setObjectName(QStringLiteral("ScrollBox1Rows"));

  Label54 = new QLabel(QStringLiteral("Instrument"), fRows);
  Label54->setObjectName(QStringLiteral("Label54"));
  Label54->move(kListLeft, 8);
  Label55 = new QLabel(QStringLiteral("Channel"), fRows);
  Label55->setObjectName(QStringLiteral("Label55"));
  Label55->move(kChannelLeft - 2, 8);

  for (int i = 0; i < kInstrumentRows; ++i) {
    const QString number = QString::number(i + 1);
    lbl[i] = new QLabel(QStringLiteral("Track ") + number, fRows);
    lbl[i]->setObjectName(QStringLiteral("lbl") + number);
    lbl[i]->setGeometry(kLabelLeft, RowTop(i), kListLeft - kLabelLeft, kRowHeight);

    cbInstSel[i] = new ui::TComboBox(fRows, QStringLiteral("cbInstSel") + number);
    // 1-based, as Choose expects: the list at index 4 carries Tag 5.
    cbInstSel[i]->Tag = i + 1;
    cbInstSel[i]->setEditable(false);
    cbInstSel[i]->setGeometry(kListLeft, RowTop(i), kListWidth, kRowHeight);
    // The user's choice, also of the item already shown (the percussion list has only one);
    // selections made by the program run nothing.
    connect(cbInstSel[i], &QComboBox::activated, this,
            [this, list = cbInstSel[i]] { ui::Guard([&] { cbInstSelChange(list); }); });

    edChannel[i] = new QLineEdit(QStringLiteral("0"), fRows);
    edChannel[i]->setObjectName(QStringLiteral("edChannel") + number);
    edChannel[i]->setReadOnly(true);
    edChannel[i]->setAlignment(Qt::AlignCenter);
    edChannel[i]->setGeometry(kChannelLeft, RowTop(i), kChannelWidth, kRowHeight);
  }
  fRows->setMinimumSize(RowsSize(kInstrumentRows));
  ScrollBox1->setWidgetResizable(true);
  // Gives the scroll area ownership of fRows, which was made without a parent. It must come before
  // findChildren below: only now do the lists belong to the form's tree, and without that they
  // would get no wheel filter.
  ScrollBox1->setWidget(fRows);

  btnClose = new QPushButton(QStringLiteral("Set and close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setGeometry(74, 331, 120, 36);
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  BtnSetDefault = new QPushButton(QStringLiteral("Set all default"), this);
  BtnSetDefault->setObjectName(QStringLiteral("BtnSetDefault"));
  BtnSetDefault->setGeometry(210, 331, 120, 36);
  connect(BtnSetDefault, &QPushButton::clicked, this, [this] { BtnSetDefaultClick(); });

  cbAllowChange =
      new QCheckBox(QStringLiteral("Allow intermediate change by the event in MIDI file"), this);
  cbAllowChange->setObjectName(QStringLiteral("cbAllowChange"));
  cbAllowChange->setGeometry(8, 372, 380, 17);
  cbAllowChange->setChecked(false);
  cbAllowChange->hide();
  connect(cbAllowChange, &QCheckBox::clicked, this, [this] { cbAllowChangeClick(); });

  // The form answers the wheel wherever the pointer is, as its own handlers decide.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  FormCreate();
}

void TFormInstruments::FormCreate() {
  fTables = TInstrumentTables();
}

void TFormInstruments::ShowRow(int Index, bool Visible) {
  lbl[Index]->setVisible(Visible);
  cbInstSel[Index]->setVisible(Visible);
  edChannel[Index]->setVisible(Visible);
}

// Setup has to run first, since the row count and the row data used below come from it. Surplus
// rows are hidden, not destroyed, so a later file with more tracks can show them again.
void TFormInstruments::SetupInstList(const TMidiOptions& Options) {
  const std::vector<TInstrumentRow> rows = fTables.Setup(Options);
  const int visible = fTables.VisibleTracks;
  Label54->show();
  Label55->show();
  for (int i = 0; i < kInstrumentRows; ++i) {
    if (i >= visible) {
      ShowRow(i, false);
      continue;
    }
    const TInstrumentRow& row = rows[static_cast<size_t>(i)];
    ui::TComboBox* list = cbInstSel[i];
    list->Clear();
    list->AddItems(InstrumentItems(row));
    if (row.Percussion) {
      const QSignalBlocker blocker(list);
      list->setCurrentIndex(0);
    }
    // Channels are stored as 0..15 and shown as 1..16, so the percussion channel 9 reads 10.
    edChannel[i]->setText(QString::number(row.Channel + 1));
    ShowRow(i, true);
  }
  // Fits the scroll range to the rows in use: 3 rows need 29 + 3 * 28 + 4 = 117, less than the
  // box's 311, so nothing is left to scroll.
  fRows->setMinimumSize(RowsSize(visible));
  BtnSetDefault->setEnabled(visible >= 1);

  for (const QString& warning : fTables.SharedChannelWarnings()) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Message"), warning, QMessageBox::Ok,
                    this);
    ui::Dialogs().ExecModal(box, warning);
  }
  PostAssignments();
}

void TFormInstruments::HideAllTracks() {
  // Runs before HideAll, which zeroes VisibleTracks; in the other order the loop would hide
  // nothing.
  for (int i = 0; i < fTables.VisibleTracks; ++i) ShowRow(i, false);
  fTables.HideAll();
  BtnSetDefault->setEnabled(false);
}

// Collects one entry per visible row, because the tables know nothing of widgets. A disabled list
// gives nullopt, which is distinct from the -1 of a list with no selection. The records are only
// marked; the caller has to post them.
void TFormInstruments::SetToAllDefault() {
  std::vector<std::optional<int>> selected;
  for (int i = 0; i < fTables.VisibleTracks; ++i)
    selected.push_back(cbInstSel[i]->isEnabled() ? std::optional(cbInstSel[i]->ItemIndex())
                                                 : std::nullopt);
  fTables.SetToAllDefault(selected);
}

void TFormInstruments::ReassignInstrument() {
  fTables.ReassignAll();
  PostAssignments();
}

void TFormInstruments::GetChannelEvent(const playback::TMidiEvent& Event) {
  for (int track : fTables.RowsFollowing(Event.Event)) {
    ui::TComboBox* list = cbInstSel[track - 1];
    // Data1 serves directly as the list index, so program 40 selects item 40; an index past the
    // end is skipped.
    if (Event.Data1 >= list->count() || list->currentIndex() == Event.Data1) continue;
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(Event.Data1);
  }
}

bool TFormInstruments::InhibitProgChange() const {
  return !cbAllowChange->isChecked();
}

// UsedRecords runs now, while the call is being queued, so receivers get the state of this moment
// even if the records change before delivery. With the form as context object, Qt drops the call
// if the form is destroyed first.
void TFormInstruments::PostAssignments() {
  QMetaObject::invokeMethod(
      this, [this, records = fTables.UsedRecords()] { Q_EMIT AssignInstruments(records); },
      Qt::QueuedConnection);
}

// ---- Handlers ----

void TFormInstruments::cbInstSelChange(QObject* Sender) {
  const auto* list = qobject_cast<ui::TComboBox*>(Sender);
  if (!list) return;
  fTables.Choose(list->Tag, list->ItemIndex());
  PostAssignments();
}

// Sends nothing, as each choice was already posted when it was made.
void TFormInstruments::btnCloseClick() {
  close();
}

void TFormInstruments::BtnSetDefaultClick() {
  SetToAllDefault();
  PostAssignments();
}

void TFormInstruments::cbAllowChangeClick() {
  QMetaObject::invokeMethod(
      this, [this, allow = cbAllowChange->isChecked()] { Q_EMIT AllowIntermediateChange(allow); },
      Qt::QueuedConnection);
}

void TFormInstruments::FormMouseWheelDown(const QPoint& GlobalPos) {
  ScrollOneLine(GlobalPos, true);
}

void TFormInstruments::FormMouseWheelUp(const QPoint& GlobalPos) {
  ScrollOneLine(GlobalPos, false);
}

// Takes screen coordinates, since the wheel event may come from any child. The edges are
// exclusive: with the box at 8 and 376 wide, x counts from 9 to 383.
void TFormInstruments::ScrollOneLine(const QPoint& GlobalPos, bool Down) {
  const QPoint at = mapFromGlobal(GlobalPos);
  const QRect bounds = ScrollBox1->geometry();
  const bool inside = at.x() > bounds.left() && at.x() < bounds.left() + bounds.width() &&
                      at.y() > bounds.top() && at.y() < bounds.top() + bounds.height();
  if (!inside) return;
  ScrollBox1->verticalScrollBar()->triggerAction(Down ? QAbstractSlider::SliderSingleStepAdd
                                                      : QAbstractSlider::SliderSingleStepSub);
}

// ---- Wheel ----

void TFormInstruments::WheelAt(const QPoint& GlobalPos, int Delta) {
  // The size of the delta is not used, so one event moves one row however large it is; a delta of
  // zero, as from a purely horizontal turn, does nothing.
  if (Delta < 0)
    FormMouseWheelDown(GlobalPos);
  else if (Delta > 0)
    FormMouseWheelUp(GlobalPos);
}

bool TFormInstruments::eventFilter(QObject* Watched, QEvent* Event) {
  // Lists would otherwise change their choice under a pointer that only meant to scroll.
  if (Event->type() == QEvent::Wheel) {
    const auto* wheel = static_cast<QWheelEvent*>(Event);
    WheelAt(wheel->globalPosition().toPoint(), wheel->angleDelta().y());
    // Swallows the event, so the child under the pointer never handles it and it does not scroll
    // twice.
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TFormInstruments::wheelEvent(QWheelEvent* Event) {
  WheelAt(Event->globalPosition().toPoint(), Event->angleDelta().y());
  Event->accept();
}

}  // namespace clefwarden::instruments
