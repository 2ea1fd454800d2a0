/*
 * Runs the modal dialog that edits, adds or removes one lyric. SetLyrics fills the box and keeps
 * the blanks around the syllable in `shown_`, ShowModal runs the dialog, and Lyrics puts the
 * blanks back around what was typed. FormShow resets the outcome at each showing, and the buttons
 * and keys then set `bConfirmed` and close. The main form is reached through `main_`, which may be
 * null: its flags choose the caption, and it receives the jump request and the transport clicks.
 */
#include "viewer/window/AddLyricsForm.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "platform/core/TextFile.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "viewer/notation/Lyrics.h"
#include "viewer/window/UnitMain.h"

namespace clefwarden {

namespace {

constexpr int kAddLyricsClientWidth = 348;
constexpr int kAddLyricsClientHeight = 221;

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                       QRect geometry) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(hint);
  button->setGeometry(geometry);
  // In a dialog, an auto-default button takes over Enter when it has focus. Turning this off
  // leaves BtnConfirm as the only default.
  button->setAutoDefault(false);
  return button;
}

ui::TSpeedButton* NewTransportButton(QWidget* parent, const char* name, const QString& text,
                                     QRect geometry) {
  auto* button = new ui::TSpeedButton(parent, QLatin1String(name));
  button->setText(text);
  button->setToolTip(text);
  button->StaysPressed = true;
  button->GroupName = QStringLiteral("Transport");
  button->setGeometry(geometry);
  return button;
}

}  // namespace

QByteArray DecodeLyricCodes(const QByteArray& lyric) {
  return NormalLyricText(lyric);
}

// These window flags leave a title bar without a close button, so the user leaves through the
// dialog's own buttons and keys.
TFormAddLyrics::TFormAddLyrics(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  FormCreate();
}

// Runs once, from the constructor. Positions are fixed pixels within the fixed client size, so a
// new control needs both adjusted. Hidden controls are still created because other methods use
// them.
void TFormAddLyrics::FormCreate() {
  setObjectName(QStringLiteral("FormAddLyrics"));
  setWindowTitle(QStringLiteral("Add lyrics"));
  setModal(true);
  setFixedSize(kAddLyricsClientWidth, kAddLyricsClientHeight);

  LblLyrics = new QLabel(QStringLiteral("Lyrics"), this);
  LblLyrics->setGeometry(16, 12, 200, 18);
  EdLyrics = new QLineEdit(this);
  EdLyrics->setObjectName(QStringLiteral("EdLyrics"));
  EdLyrics->setGeometry(16, 32, 316, 26);
  LblLyrics->setBuddy(EdLyrics);
  LblStartTime = new QLabel(QStringLiteral("Start time (ticks)"), this);
  LblStartTime->setGeometry(16, 62, 120, 18);
  // The start time is stored but not shown; its row overlaps the key hints below.
  LblStartTime->hide();
  EdStartTime = new QLineEdit(this);
  EdStartTime->setObjectName(QStringLiteral("EdStartTime"));
  EdStartTime->setGeometry(140, 62, 80, 22);
  EdStartTime->hide();

  LblKeys = new QLabel(QStringLiteral("Key Enter  = OK     Key Esc = Cancel"), this);
  LblKeys->setGeometry(16, 66, 316, 18);
  LblJumpKeys = new QLabel(QStringLiteral("Key Ctrl + key Enter  = Jump to next position"), this);
  LblJumpKeys->setGeometry(16, 86, 316, 18);

  BtnConfirm = NewButton(this, "BtnConfirm", QStringLiteral("Add"), QStringLiteral("Confirm"),
                         QRect(16, 114, 72, 28));
  BtnConfirm->setDefault(true);
  BtnCancel =
      NewButton(this, "BtnCancel", QStringLiteral("Cancel"), QString(), QRect(96, 114, 72, 28));
  BtnJump = NewButton(this, "BtnJump", QStringLiteral("Next"),
                      QStringLiteral("Jump to next position"), QRect(176, 114, 72, 28));
  BtnExitEditing = NewButton(this, "BtnExitEditing", QStringLiteral("Exit editing"), QString(),
                             QRect(256, 114, 76, 28));
  BtnPlay = NewTransportButton(this, "BtnPlay", QStringLiteral("Play"), QRect(16, 160, 64, 40));
  BtnPause = NewTransportButton(this, "BtnPause", QStringLiteral("Pause"), QRect(84, 160, 64, 40));
  BtnStop = NewTransportButton(this, "BtnStop", QStringLiteral("Stop"), QRect(152, 160, 64, 40));
  // Matches a stopped player until FollowTransport reports something else.
  BtnStop->SetIsPressed(true);

  CbReinvoke = new QCheckBox(QStringLiteral("Move to next note after confirmation"), this);
  CbReinvoke->setObjectName(QStringLiteral("CbReinvoke"));
  // FormShow copies this hidden box into `bReinvoke`, so moving on to the next note is the
  // default.
  CbReinvoke->setChecked(true);
  CbReinvoke->hide();
  BtnAddCR = NewButton(this, "BtnAddCR", QStringLiteral("Append new line code (/n)"), QString(),
                       QRect(224, 160, 108, 18));
  BtnAddCR->hide();
  BtnAddSpace = NewButton(this, "BtnAddSpace", QStringLiteral("Append space code (/b)"), QString(),
                          QRect(224, 182, 108, 18));
  BtnAddSpace->hide();

  connect(BtnConfirm, &QPushButton::clicked, this, &TFormAddLyrics::BtnConfirmClick);
  connect(BtnCancel, &QPushButton::clicked, this, &TFormAddLyrics::BtnCancelClick);
  connect(BtnJump, &QPushButton::clicked, this, &TFormAddLyrics::BtnJumpClick);
  connect(BtnExitEditing, &QPushButton::clicked, this, &TFormAddLyrics::BtnExitEditingClick);
  connect(CbReinvoke, &QCheckBox::clicked, this, &TFormAddLyrics::CbReinvokeClick);
  connect(BtnAddCR, &QPushButton::clicked, this, &TFormAddLyrics::BtnAddCRClick);
  connect(BtnAddSpace, &QPushButton::clicked, this, &TFormAddLyrics::BtnAddSpaceClick);
  BtnPlay->OnClick = [this](QObject*) { BtnPlayClick(); };
  BtnPause->OnClick = [this](QObject*) { BtnPauseClick(); };
  BtnStop->OnClick = [this](QObject*) { BtnStopClick(); };

  // The dialog sees the keys first.
  EdLyrics->installEventFilter(this);
  // Filtering the dialog itself catches keys that a focused child ignores, since Qt passes those
  // up to the parent.
  installEventFilter(this);
}

// Gives the size including the window frame, or the plain size when the reported frame is invalid
// or narrower than the dialog.
QSize TFormAddLyrics::DialogSize() const {
  const QRect frame = frameGeometry();
  return frame.isValid() && frame.width() >= width() ? frame.size() : size();
}

// Splits off the blanks at both ends without losing a byte, so joining the parts gives the text
// back. " la \r" becomes " ", "la" and " \r". For text of blanks alone, `lead` takes everything
// and the other two are empty.
TLyricParts SplitLyric(const QByteArray& text) {
  // Control characters count as blank too. The cast keeps bytes from 128 up, such as accented
  // letters, from comparing as negative.
  auto blank = [](char c) { return uchar(c) <= 32; };
  qsizetype from = 0;
  qsizetype to = text.size();
  while (from < to && blank(text[from])) ++from;
  while (to > from && blank(text[to - 1])) --to;
  return {text.left(from), text.mid(from, to - from), text.mid(to)};
}

void TFormAddLyrics::SetLyrics(int startTime, const QByteArray& lyrics) {
  EdStartTime->setText(QString::number(startTime));
  // The box shows the syllable as the sheet does; the space or line break that ends a word
  // stays with it unseen.
  shown_ = SplitLyric(DecodeLyricCodes(lyrics));
  // Only the syllable is shown, so Lyrics depends on `shown_` belonging to the same lyric as the
  // box.
  EdLyrics->setText(platform::DecodeCp1252(shown_.syllable));
}

// Each end is decided separately. If the lyric was "la " and the user types "lo", the kept space
// gives "lo " before formatting; a blank typed at the end replaces the kept one.
QByteArray TFormAddLyrics::Lyrics() const {
  const std::optional<QByteArray> bytes = EncodeLyricText(EdLyrics->text());
  // Text that EncodeLyricText cannot encode still yields bytes here; BtnConfirmClick refuses such
  // text before closing.
  const QByteArray typed = DecodeLyricCodes(bytes ? *bytes : AnsiBytes(EdLyrics->text()));
  // An emptied box means no lyric, so the kept blanks must not be added back.
  if (typed.isEmpty()) return typed;
  // What the user typed at either end stands; else the end the lyric had.
  const TLyricParts parts = SplitLyric(typed);
  const QByteArray lead = parts.lead.isEmpty() ? shown_.lead : parts.lead;
  const QByteArray trail = parts.trail.isEmpty() ? shown_.trail : parts.trail;
  // Given back in the form the sheet proposes, so that an unchanged lyric compares equal.
  return FormattedLyricText(lead + parts.syllable + trail);
}

void TFormAddLyrics::ShowModal() {
  ui::Dialogs().ExecModal(*this, windowTitle());
}

void TFormAddLyrics::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Removing takes precedence over adding in the caption, and without a main form it reads "Edit".
void TFormAddLyrics::FormShow() {
  const bool adding = main_ && main_->AddProgress;
  const bool removing = main_ && main_->RemoveLyr;
  BtnConfirm->setText(removing ? QStringLiteral("Del.")
                      : adding ? QStringLiteral("Add")
                               : QStringLiteral("Edit"));
  EdLyrics->setFocus();
  // This follows `AddProgress` alone, so the box is locked even when the caption says "Del.".
  EdLyrics->setReadOnly(adding);
  CaretToEnd();
  // Cancelling relies on this reset: BtnCancelClick does not touch the flag, so a confirmation
  // from an earlier showing would otherwise remain.
  bConfirmed = false;
  bReinvoke = CbReinvoke->isChecked();
}

// FormShow has already placed the caret during the show event, but focus may still change before
// QDialog finishes showing, and a line edit can select its text on gaining focus. Repeating it
// keeps the first typed key from replacing the whole syllable.
void TFormAddLyrics::setVisible(bool visible) {
  QDialog::setVisible(visible);
  if (visible) CaretToEnd();
}

void TFormAddLyrics::CaretToEnd() {
  EdLyrics->deselect();
  EdLyrics->setCursorPosition(int(EdLyrics->text().size()));
}

bool TFormAddLyrics::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == EdLyrics || watched == this)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // True stops the key here, so Enter and Esc are handled once and do not reach QDialog's own
    // handling. False lets ordinary typing through to the box.
    return FormKeyDown(key->key(), key->modifiers());
  }
  return QDialog::eventFilter(watched, event);
}

bool TFormAddLyrics::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  switch (key) {
    case Qt::Key_Escape:
      BtnCancelClick();
      return true;
    // Return is the main key, Enter the one on the keypad.
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (modifiers & Qt::ControlModifier)
        BtnJumpClick();
      else
        BtnConfirmClick();
      return true;
    default:
      return false;
  }
}

void TFormAddLyrics::BtnConfirmClick() {
  // On failure the dialog stays open with the text intact, so the user can correct it.
  if (!EncodeLyricText(EdLyrics->text())) {
    const QString text = QStringLiteral("This lyric holds characters a MIDI file cannot store.");
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Message"), text, QMessageBox::Ok, this);
    ui::Dialogs().ExecModal(box, text);
    return;
  }
  // Set before accept(), so it is already valid when the dialog signals its end.
  bConfirmed = true;
  accept();
}

void TFormAddLyrics::BtnCancelClick() {
  reject();
}

// A jump also counts as confirmed, so the opener must look at `Jump` to tell it from a plain
// confirmation. The dialog sets that flag but does not clear it.
void TFormAddLyrics::BtnJumpClick() {
  if (main_) main_->Jump = true;
  bConfirmed = true;
  accept();
}

// Empties the box and closes as unconfirmed before calling the main form, so the dialog is already
// hidden when editing mode ends.
void TFormAddLyrics::BtnExitEditingClick() {
  EdLyrics->clear();
  bConfirmed = false;
  reject();
  if (main_) main_->MenuExitLyricsEditingClick();
}

void TFormAddLyrics::CbReinvokeClick() {
  bReinvoke = CbReinvoke->isChecked();
}

// `button` is 0 for Play, 1 for Pause and 2 for Stop; any other value releases all three. It only
// changes how the buttons look and clicks nothing in the main form, so it cannot loop back.
void TFormAddLyrics::FollowTransport(int button) {
  ui::TSpeedButton* buttons[] = {BtnPlay, BtnPause, BtnStop};
  for (int i = 0; i < 3; ++i) buttons[i]->SetIsPressed(i == button);
}

void TFormAddLyrics::BtnPlayClick() {
  if (main_) main_->BtnPlay->Click();
  // Moves focus off the transport button, so the next Enter or Space confirms the lyric.
  BtnConfirm->setFocus();
}

void TFormAddLyrics::BtnPauseClick() {
  if (main_) main_->BtnPause->Click();
  BtnConfirm->setFocus();
}

void TFormAddLyrics::BtnStopClick() {
  if (main_) main_->BtnStop->Click();
  BtnConfirm->setFocus();
}

void TFormAddLyrics::AppendCode(const char* code) {
  // The code goes at the end wherever the caret was; setText also leaves the caret there and drops
  // the undo history.
  EdLyrics->setText(EdLyrics->text() + QLatin1String(code));
  EdLyrics->setFocus();
}

void TFormAddLyrics::BtnAddCRClick() {
  AppendCode("..2");
}

void TFormAddLyrics::BtnAddSpaceClick() {
  AppendCode("..1");
}

}  // namespace clefwarden
