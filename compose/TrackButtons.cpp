// The clear, divide and root controls of the tracks and their handlers.
#include <QHBoxLayout>

#include "grid/NoteCells.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"

namespace {

constexpr int kLowestRoot = 12;
constexpr int kRootItems = 97;
constexpr int kDefaultRootItem = 36;  // C3

int SenderTag(QObject* sender) {
  if (const auto* button = qobject_cast<const ui::TSpeedButton*>(sender)) return button->Tag;
  if (const auto* box = qobject_cast<const ui::TComboBox*>(sender)) return box->Tag;
  return 0;
}

// "C0" to "C8", named as the note cells name their notes.
QStringList RootNames() {
  QStringList names;
  for (int i = 0; i < kRootItems; ++i) names << grid::NoteNames(kLowestRoot + i);
  return names;
}

}  // namespace

void TFormMain::CreateTrackEditControls(QWidget* parent) {
  auto* row = qobject_cast<QHBoxLayout*>(parent->layout());
  const QStringList roots = RootNames();
  for (int t = 1; t <= 4; ++t) {
    CBoxRoot[t] = new ui::TComboBox(parent, QStringLiteral("CBoxRoot%1").arg(t));
    CBoxRoot[t]->AddItems(roots);
    CBoxRoot[t]->SetItemIndex(kDefaultRootItem);
    CBoxRoot[t]->Tag = t;
    CBoxRoot[t]->AcceptsWheel = false;
    CBoxRoot[t]->setToolTip(QStringLiteral("Root note"));
    CBoxRoot[t]->OnChange = [this](QObject* s) { CBoxRoot1Change(s); };
    if (row) row->addWidget(CBoxRoot[t]);
  }
  for (int t = 1; t <= 12; ++t) {
    SpBtnReset[t] = new ui::TSpeedButton(parent, QStringLiteral("SpBtnReset%1").arg(t));
    SpBtnReset[t]->setText(QStringLiteral("Reset"));
    SpBtnReset[t]->setToolTip(QStringLiteral("Reset"));
    SpBtnReset[t]->ImageIndex = 15;
    SpBtnReset[t]->Tag = t;
    SpBtnReset[t]->OnClick = [this](QObject* s) { SpBtnReset1Click(s); };
    SpBtnDiv[t] = new ui::TSpeedButton(parent, QStringLiteral("SpBtnDiv%1").arg(t));
    SpBtnDiv[t]->setText(QStringLiteral("/2"));
    SpBtnDiv[t]->setToolTip(QStringLiteral("Divide"));
    SpBtnDiv[t]->ImageIndex = 7;
    SpBtnDiv[t]->Tag = t;
    SpBtnDiv[t]->OnClick = [this](QObject* s) { SpBtnDiv1Click(s); };
    if (row) {
      row->addWidget(SpBtnReset[t]);
      row->addWidget(SpBtnDiv[t]);
    }
  }
}

void TFormMain::TakeTrackRoots() {
  for (int t = 1; t <= 4; ++t) {
    Root[t] = static_cast<int16_t>(CBoxRoot[t]->ItemIndex() + kLowestRoot);
    OldRoot[t] = Root[t];
  }
}

void TFormMain::SpBtnReset1Click(QObject* Sender) {
  WriteUndoProj = false;
  const int t = SenderTag(Sender);
  if (t >= 1 && t <= 12) {
    if (t <= 4) StopTrack(t);
    ClearTrack(t);
    if (t >= 5) Randomized[t] = false;
  }
  EditSignal();
}

void TFormMain::SpBtnDiv1Click(QObject* Sender) {
  WriteUndoProj = false;
  const int t = SenderTag(Sender);
  if (t >= 1 && t <= 12) {
    if (t <= 4) StopTrack(t);
    DivideTrack(t);
  }
  EditSignal();
}

void TFormMain::CBoxRoot1Change(QObject* Sender) {
  WriteUndoProj = false;
  const int t = SenderTag(Sender);
  if (t >= 1 && t <= 4) {
    OldRoot[t] = Root[t];
    Root[t] = static_cast<int16_t>(CBoxRoot[t]->ItemIndex() + kLowestRoot);
    CheckTrackNotes(t);
    if (Created[t]) {
      RootDiff[t] = static_cast<uint8_t>(Root[t] - OldRoot[t]);
      TransposeTrack(t);
    } else {
      StopTrack(t);
    }
  }
  EditSignal();
}
