// The controls of the tracks: the keyboard-track buttons above the rows, and each track's own
// row of instrument or percussion sound, root, key, note entry, chord, clear and divide.
#include <QHBoxLayout>

#include "compose/TrackLists.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"

using namespace compose;

namespace {

// GeneratorButtons.cpp spells out the same object name in a literal of its own to find these rows,
// so the two must change together.
QString TrackRowName(int t) {
  return QStringLiteral("PanelTr%1Controls").arg(t);
}

// The row that holds track t's controls, until the track's control bar takes it.
QWidget* TrackRow(const QWidget* root, int t) {
  // findChild searches the whole tree below root, so one lookup works both from the panel while
  // the rows are built and from the form after a row has moved into its control bar. It gives null
  // when there is no such row.
  return root->findChild<QWidget*>(TrackRowName(t));
}

// The cast is needed because QWidget::layout() returns the base type, which has no insertWidget.
// The row must not be null.
QBoxLayout* RowLayout(QWidget* row) {
  return qobject_cast<QBoxLayout*>(row->layout());
}

ui::TSpeedButton* TrackButton(QWidget* parent, const QString& name, const QString& text,
                              const QString& hint, int tag) {
  auto* b = new ui::TSpeedButton(parent, name);
  b->setText(text);
  b->setToolTip(hint);
  b->StaysPressed = true;
  b->GroupName = QStringLiteral("3");
  b->Tag = tag;
  b->ImageIndex = compose::kNotSelectedImage;
  return b;
}

}  // namespace

// The rows are made first, since the later steps find them by name. After that the order of the
// steps fixes the order within a row: controls are either appended or inserted at a fixed
// position, so moving a step also moves its controls on screen.
void TFormMain::CreateComposeControls(QWidget* parent) {
  auto* outer = new QVBoxLayout(parent);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* selectors = new QHBoxLayout();
  outer->addLayout(selectors);
  for (int t = 1; t <= 4; ++t) {
    SpBtnTrack[t] = TrackButton(parent, QStringLiteral("SpBtnTrack%1").arg(t),
                                QStringLiteral("Track %1").arg(t),
                                QStringLiteral("Show track %1 notes").arg(t), t);
    SpBtnTrack[t]->OnClick = [this](QObject* s) { SpBtnTrack1Click(s); };
    selectors->addWidget(SpBtnTrack[t]);
  }
  BtnCh10 = TrackButton(parent, QStringLiteral("BtnCh10"), QStringLiteral("Percussion"),
                        QStringLiteral("Select percussion (Ch 10)"), 10);
  BtnCh10->OnClick = [this](QObject* s) { SpBtnTrack1Click(s); };
  selectors->addWidget(BtnCh10);
  selectors->addStretch(1);
  SpBtnTrack[1]->SetIsPressed(true);
  SpBtnTrack[1]->ImageIndex = compose::kSelectedImage;

  // One row per track; the track's control bar takes it over once the pages exist.
  auto* rows = new QHBoxLayout();
  outer->addLayout(rows);
  for (int t = 1; t <= 12; ++t) {
    auto* row = new QWidget(parent);
    row->setObjectName(TrackRowName(t));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 0, 0, 0);
    layout->setSpacing(2);
    rows->addWidget(row);
  }
  rows->addStretch(1);

  for (int t = 1; t <= 4; ++t) {
    QWidget* row = TrackRow(parent, t);
    CBoxInstrTr[t] = new ui::TComboBox(row, QStringLiteral("CBoxInstrTr%1").arg(t));
    CBoxInstrTr[t]->AddItems(InstrumentItems());
    // The start item is chosen before OnChange is attached, so building the list does not run the
    // change handler.
    CBoxInstrTr[t]->SetItemIndex(kStartInstrument[t]);
    CBoxInstrTr[t]->Tag = t;
    CBoxInstrTr[t]->AcceptsWheel = false;
    CBoxInstrTr[t]->OnChange = [this](QObject* s) { CBoxInstrTr1Change(s); };
    RowLayout(row)->addWidget(CBoxInstrTr[t]);
  }
  CreateTrackEditControls(parent);
  CreateGeneratorControls(parent);
  for (int t = 5; t <= 12; ++t) {
    QWidget* row = TrackRow(parent, t);
    CBoxDrum[t] = new ui::TComboBox(row, QStringLiteral("CBoxDrum%1").arg(t));
    CBoxDrum[t]->AddItems(PercussionItems());
    // An item is the key's distance from kFirstDrumKey, while dP below keeps the key itself: the
    // first key is item 0, the key three above it item 3.
    CBoxDrum[t]->SetItemIndex(kStartDrumKey[t] - kFirstDrumKey);
    CBoxDrum[t]->Tag = t;
    CBoxDrum[t]->AcceptsWheel = false;
    CBoxDrum[t]->OnChange = [this](QObject* s) { CBoxDrum5Change(s); };
    dP[t] = static_cast<uint8_t>(kStartDrumKey[t]);
    // Reset, Divide and the randomizer's controls are already in the row; position 0 puts the
    // sound list in front of them.
    RowLayout(row)->insertWidget(0, CBoxDrum[t]);
  }
  for (int t = 1; t <= 4; ++t) {
    QWidget* row = TrackRow(parent, t);
    SpBtnChord[t] = new ui::TSpeedButton(row, QStringLiteral("SpBtnChord%1").arg(t));
    SpBtnChord[t]->Tag = t;
    SpBtnChord[t]->ImageIndex = 14;
    SpBtnChord[t]->OnClick = [this](QObject* s) { SpBtnChord1Click(s); };
    // This stores the setting and nothing else. The button's hint and the track's Chord value come
    // from ShowChordSetting, which is not called here.
    SetChordSetting(t, kStartChordSetting[t]);
    // The row starts with instrument, root, key and Reset at this point, so position 3 falls
    // between key and Reset.
    RowLayout(row)->insertWidget(3, SpBtnChord[t]);
  }
}

void TFormMain::CreateTrackEditControls(QWidget* parent) {
  for (int t = 1; t <= 4; ++t) {
    QWidget* row = TrackRow(parent, t);
    CBoxRoot[t] = new ui::TComboBox(row, QStringLiteral("CBoxRoot%1").arg(t));
    CBoxRoot[t]->AddItems(RootItems());
    CBoxRoot[t]->SetItemIndex(kStartRootItem[t]);
    CBoxRoot[t]->Tag = t;
    CBoxRoot[t]->AcceptsWheel = false;
    CBoxRoot[t]->setToolTip(QStringLiteral("Root note"));
    CBoxRoot[t]->OnChange = [this](QObject* s) { CBoxRoot1Change(s); };
    RowLayout(row)->addWidget(CBoxRoot[t]);
    auto* key = new ui::TComboBox(row, QStringLiteral("CBoxKey%1").arg(t));
    key->AddItems(KeyItems());
    key->SetItemIndex(0);
    key->Tag = t;
    key->AcceptsWheel = false;
    key->setToolTip(QStringLiteral("Key"));
    key->OnChange = [this](QObject* s) { CBoxKey1Change(s); };
    CBoxKey[t] = key;
    RowLayout(row)->addWidget(key);
  }
  for (int t = 1; t <= 12; ++t) {
    QWidget* row = TrackRow(parent, t);
    SpBtnReset[t] = new ui::TSpeedButton(row, QStringLiteral("SpBtnReset%1").arg(t));
    SpBtnReset[t]->setText(QStringLiteral("Reset"));
    SpBtnReset[t]->setToolTip(QStringLiteral("Reset"));
    SpBtnReset[t]->ImageIndex = 15;
    // SpBtnReset1Click learns the track from this tag, also when a generator or the Song button
    // hands it the button directly.
    SpBtnReset[t]->Tag = t;
    SpBtnReset[t]->OnClick = [this](QObject* s) { SpBtnReset1Click(s); };
    SpBtnDiv[t] = new ui::TSpeedButton(row, QStringLiteral("SpBtnDiv%1").arg(t));
    SpBtnDiv[t]->setToolTip(QStringLiteral("Divide"));
    SpBtnDiv[t]->ImageIndex = 7;
    SpBtnDiv[t]->Tag = t;
    SpBtnDiv[t]->OnClick = [this](QObject* s) { SpBtnDiv1Click(s); };
    RowLayout(row)->addWidget(SpBtnReset[t]);
    RowLayout(row)->addWidget(SpBtnDiv[t]);
  }
}

void TFormMain::PlaceTrackControls() {
  // The note-entry buttons are made with the step clock; they join their track's row here.
  for (int t = 1; t <= 4; ++t)
    if (ui::TSpeedButton* entry = SpBtnKeyBrd[t]) {
      QWidget* row = TrackRow(this, t);
      // Qt hides a widget that gets a new parent, hence the show() below. Position 3 places the
      // button right after the key list and moves the chord button to position 4.
      entry->setParent(row);
      RowLayout(row)->insertWidget(3, entry);
      entry->show();
      entry->OnClick = [this](QObject* s) { SpBtnKeyBrd1Click(s); };
    }
  for (int t = 1; t <= 12; ++t) {
    QWidget* bar = PanelTrBtns[t];
    QWidget* row = TrackRow(this, t);
    if (row && row->parentWidget() != bar) RowLayout(row)->addStretch(1);
    // Without a bar the row stays where it was built. A row that is already in its bar is left
    // alone, so a repeated call neither moves it nor gives it a second stretch.
    if (!bar || !row || row->parentWidget() == bar) continue;
    auto* layout = bar->layout() ? bar->layout() : new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    row->setParent(bar);
    layout->addWidget(row);
    row->show();
  }
  CreateDrumBeatControls();
  CreateSongButton();
}
