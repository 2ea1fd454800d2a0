// The on-screen piano keyboard: an instrument, the note source of manual note entry, and the
// display of the notes that sound.
#include "shell/OnScreenKeyboard.h"

#include <QMouseEvent>
#include <QPainter>

#include "shell/UnitMain.h"
#include "shell/midi/UnitMIDI.h"
#include "song/NoteCells.h"

// The key names its note as the cells that take it do.
QString keyboard::KeyHint(int note) {
  return QStringLiteral("MIDI Note #%1\r\n%2").arg(note).arg(song::NoteNames(note));
}

TColorButton::TColorButton(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TColorButton::SetColor(uint32_t argb) {
  if (color_ == argb) return;
  color_ = argb;
  update();
}

void TColorButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(color_));
  p.setPen(QColor(0x40, 0x40, 0x40));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColorButton::mousePressEvent(QMouseEvent* event) {
  event->accept();
  ui::FireGuarded(OnMouseDown, this);
}

void TColorButton::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  ui::FireGuarded(OnMouseUp, this);
}

namespace {

TColorButton* KeyOf(const Indexed<TColorButton*, 0, 127>& keys, int note) {
  return note >= keyboard::kFirstKey && note <= keyboard::kLastKey ? keys[note] : nullptr;
}

}  // namespace

void TFormMain::SetKeyHints() {
  for (int n = 0; n <= 127; ++n) {
    auto* key = findChild<TColorButton*>(QStringLiteral("Key%1").arg(n));
    Keys[n] = key;
    if (key) key->setToolTip(keyboard::KeyHint(key->Tag));
  }
}

void TFormMain::ResetKeys() {
  if (!PanelKeys) return;
  for (int n = keyboard::kFirstKey; n <= keyboard::kLastKey; ++n)
    if (TColorButton* key = KeyOf(Keys, n)) key->SetColor(keyboard::RestingColor(n));
  PanelKeys->update();
}

void TFormMain::MarkKey() {
  if (TColorButton* key = KeyOf(Keys, NoteNr)) key->SetColor(kKeyGrey);
  if (NoteEntryRunning && NoteEntryRunning()) EnterNotes();
}

void TFormMain::UnmarkKey() {
  if (TColorButton* key = KeyOf(Keys, NoteNr)) key->SetColor(keyboard::RestingColor(NoteNr));
}

void TFormMain::EnterNotes() {
  bool entered = false;
  for (int n = 0; n <= 1407; ++n) {
    CellNr = static_cast<uint16_t>(n);
    const bool pending = Song.Cells.Color(n) == song::kYellow;
    SetCellNote();
    entered = entered || (pending && Song.Cells.Color(n) == song::kLime);
  }
  if (!entered) return;
  // A note the user gave is a change of the song, also when the click that made its cell wait
  // has settled already: the close and the project commands ask about it, and the next undo
  // step holds it. While a playing song takes notes at its cursor, Stop writes that step.
  ProjChange = true;
  if (!((IsPlaying() || Paused) && NoteEntryRunning && NoteEntryRunning())) EditSignal();
}

void TFormMain::Key24MouseDown(QObject* Sender) {
  auto* key = qobject_cast<TColorButton*>(Sender);
  if (!key) return;
  const auto out = MidiOut();
  if (!out) return;
  out->SendNoteOn(FChannel, static_cast<TMIDIDataByte>(key->Tag),
                  static_cast<TMIDIDataByte>(SelChVol & 0xFF));
  key->SetColor(kKeyGrey);
  NoteNr = static_cast<uint8_t>(key->Tag);
  EnterNotes();
}

void TFormMain::Key24MouseUp(QObject* Sender) {
  auto* key = qobject_cast<TColorButton*>(Sender);
  if (!key) return;
  const auto out = MidiOut();
  if (!out) return;
  out->SendNoteOff(FChannel, static_cast<TMIDIDataByte>(key->Tag), 0);
  key->SetColor(keyboard::RestingColor(key->Tag));
}

void keyboard::CreateKeys(TFormMain& form, QWidget* panelKeys) {
  // White keys first: the black ones are stacked in front of them.
  for (bool black : {false, true}) {
    for (int n = kFirstKey; n <= kLastKey; ++n) {
      if (IsBlack(n) != black) continue;
      auto* key = new TColorButton(panelKeys, QStringLiteral("Key%1").arg(n));
      key->Tag = n;
      key->SetColor(RestingColor(n));
      key->setGeometry(KeyLeft(n), 0, black ? kBlackWidth : kWhiteWidth,
                       black ? kBlackHeight : kPanelHeight);
      key->OnMouseDown = [&form](QObject* s) { form.Key24MouseDown(s); };
      key->OnMouseUp = [&form](QObject* s) { form.Key24MouseUp(s); };
    }
  }
}
