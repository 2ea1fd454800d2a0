// The box clipboard on the main window: the Copy and Paste buttons, their modes, and the clicks
// on the box panels that copy a box or paste into one.
#include <QHBoxLayout>

#include "clipboard/BoxClip.h"
#include "grid/GridPanel.h"
#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"

namespace {

constexpr int kModeOffImage = 33;
constexpr int kModeOnImage = 34;

ui::TSpeedButton* ModeButton(QWidget* row, const QString& panelName, QWidget*& panel,
                             const QString& name, const QString& text, const QString& hint) {
  panel = new QWidget(row);
  panel->setObjectName(panelName);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* b = new ui::TSpeedButton(panel, name);
  b->setText(text);
  b->setToolTip(hint);
  b->StaysPressed = true;
  b->ImageIndex = kModeOffImage;
  layout->addWidget(b);
  // Into the row before the stretch that closes it.
  auto* rowLayout = qobject_cast<QBoxLayout*>(row->layout());
  int at = rowLayout->count();
  if (at > 0 && rowLayout->itemAt(at - 1)->spacerItem()) --at;
  rowLayout->insertWidget(at, panel);
  return b;
}

}  // namespace

void TFormMain::CreateClipboardControls() {
  SpBtnCopy = ModeButton(PanelManagerBtns, QStringLiteral("PanelBtnCopy2"), PanelBtnCopy2,
                         QStringLiteral("SpBtnCopy"), QStringLiteral("Copy"),
                         QStringLiteral("Enable copy"));
  SpBtnCopy->OnClick = [this](QObject* s) { SpBtnCopyClick(s); };
  SpBtnPaste = ModeButton(PanelManagerBtns, QStringLiteral("PanelBtnPaste2"), PanelBtnPaste2,
                          QStringLiteral("SpBtnPaste"), QStringLiteral("Paste"),
                          QStringLiteral("Enable paste"));
  SpBtnPaste->OnClick = [this](QObject* s) { SpBtnPasteClick(s); };
  BoxPanelClick = [this](int tag) {
    if (clipboard::TrackOfBoxNr(tag) <= 4)
      PanelTr1Box1Click(tag);
    else
      PanelTr5Box1Click(tag);
  };
}

void TFormMain::SpBtnCopyClick(QObject*) {
  SpBtnPaste->SetIsPressed(false);
  UpdateCopyPasteButtons();
}

void TFormMain::SpBtnPasteClick(QObject*) {
  SpBtnCopy->SetIsPressed(false);
  UpdateCopyPasteButtons();
}

void TFormMain::UpdateCopyPasteButtons() {
  CopyBox = SpBtnCopy->IsPressed();
  SpBtnCopy->ImageIndex = CopyBox ? kModeOnImage : kModeOffImage;
  PasteBox = SpBtnPaste->IsPressed();
  SpBtnPaste->ImageIndex = PasteBox ? kModeOnImage : kModeOffImage;
  ShowBoxModes();
}

void TFormMain::ShowBoxModes() {
  if (GridPanel) GridPanel->SetBoxModes(CopyBox, PasteBox);
}

void TFormMain::ReleaseCopyPasteButtons() {
  for (ui::TSpeedButton* b : {SpBtnCopy, SpBtnPaste}) {
    if (!b->IsPressed()) continue;
    b->SetIsPressed(false);
    UpdateCopyPasteButtons();
  }
}

namespace {

// One click on a box panel; the handler pastes only into the tracks it serves.
void ClickBoxPanel(TFormMain& f, int boxTag, int firstTrack, int lastTrack) {
  if (f.CopyBox && clipboard::CopyBoxCells(f.Song.Cells, static_cast<uint8_t>(boxTag), f.BoxClip))
    if (f.GridPanel) f.GridPanel->SetCopiedBox(boxTag);
  if (!f.PasteBox) return;
  f.WriteUndoProj = false;
  const int track = clipboard::TrackOfBoxNr(boxTag);
  if (boxTag >= 0 && boxTag < clipboard::kBoxNrCount && track >= firstTrack && track <= lastTrack)
    clipboard::PasteTrBox(f.BoxClip, track, clipboard::BoxOfBoxNr(boxTag), f.Song.Cells);
  // Also after a paste that the clipboard's kind refused.
  f.EditSignal();
}

}  // namespace

void TFormMain::PanelTr1Box1Click(int boxTag) {
  ClickBoxPanel(*this, boxTag, 1, 4);
}

void TFormMain::PanelTr5Box1Click(int boxTag) {
  ClickBoxPanel(*this, boxTag, 5, 12);
}
