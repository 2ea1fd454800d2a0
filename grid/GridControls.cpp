// The grid's panel in the main window and the click handlers of its cells.
#include <QVBoxLayout>

#include "grid/GridPanel.h"
#include "shell/UnitMain.h"

void TFormMain::CreateGridControls(QWidget* parent) {
  GridPanel = new TGridPanel(parent, Song.Cells);
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(GridPanel, 0, Qt::AlignLeft | Qt::AlignTop);
  GridPanel->OnCellClick = [this](int tag) { a1Click(tag); };
  GridPanel->OnCellDblClick = [this](int tag) { a1DblClick(tag); };
  GridPanel->OnBoxClick = [this](int tag) {
    // BoxPanelClick is looked up at each click, so it may be set or emptied after this runs.
    if (BoxPanelClick) BoxPanelClick(tag);
  };
}

void TFormMain::a1Click(int cellTag) {
  WriteUndoProj = false;
  // ToggleCell takes its cell from CellNr, so this comes first.
  CellNr = static_cast<uint16_t>(cellTag);
  ToggleCell();
  EditSignal();
}

void TFormMain::a1DblClick(int cellTag) {
  WriteUndoProj = false;
  CellNr = static_cast<uint16_t>(cellTag);
  // The first click of the pair has already toggled the cell; clearing it here leaves it empty
  // either way.
  ClearCell();
  EditSignal();
}
