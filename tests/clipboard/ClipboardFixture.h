#pragma once
// The real main window with a stopped song and both clipboard modes off, worked as a user
// works it: the Copy and Paste buttons, the Ctrl and Insert keys, clicks on the box panels.
#include <QKeyEvent>
#include <QTest>

#include "grid/GridGeometry.h"
#include "grid/GridPanel.h"
#include "tests/compose/arrangement/ManagerFixture.h"

namespace clipboard_test {

// What a step of a melodic track holds.
struct Step {
  uint32_t color;
  int32_t note;
  QString hint;
  uint8_t key;
  bool operator==(const Step&) const = default;
};

inline void PrintTo(const Step& s, std::ostream* os) {
  *os << std::hex << s.color << std::dec << " note " << int(s.note) << " \"" << s.hint.toStdString()
      << "\" key " << int(s.key);
}

class Clipboard : public arrangement_test::Manager {
 protected:
  void SetUp() override {
    Manager::SetUp();
    f->SpBtnCopy->SetIsPressed(false);
    f->SpBtnPaste->SetIsPressed(false);
    f->UpdateCopyPasteButtons();
    f->BoxClip = {};
    f->LoadUndoProj = false;
    for (int n = 0; n < song::kCellCount; ++n) f->Song.Cells.SetKey(n, 0);
  }
  void TearDown() override {
    f->CopyBox = f->PasteBox = false;
    f->LoadUndoProj = false;
    Manager::TearDown();
  }

  // A click on the label strip of a box panel, off its cells.
  void ClickBox(int track, int box) {
    QTest::mouseClick(f->GridPanel, Qt::LeftButton, {}, grid::BoxLabelRect(track, box).center());
  }
  // Keys as they reach a child of the window that holds the focus.
  void Key(QEvent::Type type, int qtKey, QWidget* to = nullptr) {
    QKeyEvent e(type, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(to ? to : f->GridPanel, &e);
  }
  void Press(int qtKey) { Key(QEvent::KeyPress, qtKey); }
  void Release(int qtKey) { Key(QEvent::KeyRelease, qtKey); }
  // With the key held down: a copy (Ctrl) or a paste (Insert) click.
  void ClickBoxHolding(int qtKey, int track, int box) {
    Press(qtKey);
    ClickBox(track, box);
    Release(qtKey);
  }

  Step StepOf(int track, int box, int step) const {
    const int n = song::MainCellNr(track, box, step);
    return {f->Song.Cells.Color(n), f->Song.Cells.NoteNumber(n), f->Song.Cells.Hint(n),
            f->Song.Cells.Key(n)};
  }
  void SetStep(int track, int box, int step, const Step& s) {
    const int n = song::MainCellNr(track, box, step);
    f->Song.Cells.SetNoteNumber(n, s.note);
    f->Song.Cells.SetHint(n, s.hint);
    f->Song.Cells.SetKey(n, s.key);
    f->Song.Cells.SetColor(n, s.color);
  }
  // The colours of every cell.
  std::vector<uint32_t> Colors() const {
    std::vector<uint32_t> c;
    for (int n = 0; n < song::kCellCount; ++n) c.push_back(f->Song.Cells.Color(n));
    return c;
  }
};

}  // namespace clipboard_test
