#include "viewer/window/AddToMForm.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "viewer/window/UnitMain.h"

namespace clefwarden {

namespace {

constexpr int kAddToMClientWidth = 494;
constexpr int kAddToMClientHeight = 541;

const char* const kHelpLines[] = {"",
                                  "To the right are all words from ",
                                  "the song lyrics. Divide first all ",
                                  "words into syllables.",
                                  "Then click \u201CContinue\u201D, when you",
                                  "are ready to continue.",
                                  "",
                                  "",
                                  "",
                                  "How to divide words?",
                                  "",
                                  "For example: banana",
                                  "ba",
                                  "na",
                                  "na",
                                  "",
                                  "For example: longest",
                                  "long",
                                  "est",
                                  "",
                                  "For example:  love  (cannot be ",
                                  "divided)",
                                  "For example:  and  (cannot be ",
                                  "divided)"};

ui::TSpeedButton* NewSpeedButton(QWidget* parent, const char* name, const QString& text,
                                 QRect geometry) {
  auto* button = new ui::TSpeedButton(parent, QLatin1String(name));
  button->setText(text);
  button->setCheckable(false);
  button->setGeometry(geometry);
  return button;
}

bool IsDivisionKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    default:
      return false;
  }
}

bool IsEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TFormAddToM::TFormAddToM(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  FormCreate();
}

void TFormAddToM::FormCreate() {
  setObjectName(QStringLiteral("FormAddToM"));
  setWindowTitle(QStringLiteral("Add lyrics to MIDI file"));
  setModal(true);
  setFixedSize(kAddToMClientWidth, kAddToMClientHeight);

  MainMenu = new QMenuBar(this);
  MainMenu->setGeometry(0, 0, kAddToMClientWidth, 24);
  QMenu* edit = MainMenu->addMenu(QStringLiteral("Edit"));
  QAction* undo = edit->addAction(QStringLiteral("Undo"));
  undo->setObjectName(QStringLiteral("MenuUndo"));
  connect(undo, &QAction::triggered, this, &TFormAddToM::MenuUndoClick);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setGeometry(12, 36, 230, 420);
  QStringList help;
  for (const char* line : kHelpLines) help << QString::fromUtf8(line);
  Memo1->setPlainText(help.join(QLatin1Char('\n')));

  MemoWords = new QPlainTextEdit(this);
  MemoWords->setObjectName(QStringLiteral("MemoWords"));
  MemoWords->setGeometry(252, 36, 230, 420);
  MemoWords->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoWords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The last accepted division is the only way back; the box keeps no history of its own.
  MemoWords->setUndoRedoEnabled(false);
  MemoWords->installEventFilter(this);

  SpBtnAutoPlay = new ui::TSpeedButton(this, QStringLiteral("SpBtnAutoPlay"));
  SpBtnAutoPlay->StaysPressed = true;
  SpBtnAutoPlay->setToolTip(QStringLiteral("Sync play with add process On/Off"));
  SpBtnAutoPlay->setGeometry(12, 476, 48, 48);
  SpBtnAutoPlay->OnClick = [this](QObject*) { SpBtnAutoPlayClick(); };
  BtnUndo = new QPushButton(QStringLiteral("Undo"), this);
  BtnUndo->setObjectName(QStringLiteral("BtnUndo"));
  BtnUndo->setGeometry(190, 484, 80, 32);
  BtnUndo->setAutoDefault(false);
  connect(BtnUndo, &QPushButton::clicked, this, &TFormAddToM::MenuUndoClick);
  SpBtnContinue =
      NewSpeedButton(this, "SpBtnContinue", QStringLiteral("Continue"), QRect(282, 484, 96, 32));
  SpBtnContinue->OnClick = [this](QObject*) { SpBtnContinueClick(); };
  SpBtnCancel =
      NewSpeedButton(this, "SpBtnCancel", QStringLiteral("Cancel"), QRect(386, 484, 96, 32));
  SpBtnCancel->OnClick = [this](QObject*) { SpBtnCancelClick(); };
}

QStringList TFormAddToM::Words() const {
  const QString text = MemoWords->toPlainText();
  if (text.isEmpty()) return {};
  return text.split(QLatin1Char('\n'));
}

void TFormAddToM::SetWords(const QStringList& words) {
  MemoWords->setPlainText(words.join(QLatin1Char('\n')));
}

void TFormAddToM::ClearWords() {
  MemoWords->clear();
  MemoCopy.clear();
  accepted_.clear();
}

int TFormAddToM::TextLength() const {
  return int(MemoWords->toPlainText().size());
}

void TFormAddToM::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFormAddToM::FormShow() {
  MemoCopy = Words();
  accepted_.clear();
  iTextLng = TextLength();
  UpdateAutoPlay();
}

bool TFormAddToM::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MemoWords) {
    if (event->type() == QEvent::KeyPress) FormKeyDown(static_cast<QKeyEvent*>(event)->key());
    if (event->type() == QEvent::KeyRelease) FormKeyUp(static_cast<QKeyEvent*>(event)->key());
  }
  return QDialog::eventFilter(watched, event);
}

void TFormAddToM::FormKeyDown(int key) {
  ReadyChange = IsDivisionKey(key);
}

void TFormAddToM::FormKeyUp(int key) {
  if (!isVisible()) return;
  const QStringList words = Words();
  for (const QString& line : words)
    if (line.isEmpty() || line == QLatin1String(" ")) ReadyChange = false;
  // Enter adds exactly one line break, which the box counts as one character.
  if (IsEnter(key) && TextLength() != iTextLng + 1) SetWords(MemoCopy);
  iTextLng = TextLength();
  if (ReadyChange)
    Accept(Words());
  else
    RestoreWords();
  ReadyChange = false;
}

void TFormAddToM::Accept(const QStringList& words) {
  if (words == MemoCopy) return;
  accepted_.push_back(MemoCopy);
  MemoCopy = words;
}

void TFormAddToM::RestoreWords() {
  SetWords(MemoCopy);
  iTextLng = TextLength();
  const QString text = QStringLiteral("Only word division allowed");
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Message"), text, QMessageBox::Ok, this);
  ui::Dialogs().ExecModal(box, text);
}

void TFormAddToM::MenuUndoClick() {
  if (!accepted_.empty()) {
    SetWords(accepted_.back());
    accepted_.pop_back();
  }
  MemoCopy = Words();
  iTextLng = TextLength();
}

void TFormAddToM::SpBtnAutoPlayClick() {
  UpdateAutoPlay();
}

void TFormAddToM::UpdateAutoPlay() {
  const bool on = SpBtnAutoPlay->IsPressed();
  const QString name = on ? QStringLiteral("AutoPlay.bmp") : QStringLiteral("AutoPlayNot.bmp");
  // The pictures lie in the program folder or in its data folder; without one the button shows
  // none, and the choice still counts.
  const QString folder = main_ ? main_->sAppDir : QString();
  QPixmap picture;
  for (const QString& path : {folder + QLatin1Char('/') + name, folder + "/data/" + name})
    if (QFileInfo::exists(path) && picture.load(path)) break;
  SpBtnAutoPlay->setIcon(QIcon(picture));
  SpBtnAutoPlay->setIconSize(QSize(40, 40));
  if (main_) main_->AutoPlay = on;
}

void TFormAddToM::SpBtnContinueClick() {
  if (main_) {
    main_->MemoTxt->setReadOnly(true);
    QTextCursor start = main_->MemoTxt->textCursor();
    start.movePosition(QTextCursor::Start);
    main_->MemoTxt->setTextCursor(start);
    main_->AddProgress = true;
    main_->MemoTxt->hide();
  }
  UpdateAutoPlay();
  accept();
}

void TFormAddToM::SpBtnCancelClick() {
  if (main_) {
    main_->MemoTxt->setReadOnly(false);
    main_->AddProgress = false;
    main_->LBoxDataCopy.clear();
  }
  ClearWords();
  QDialog::reject();
}

}  // namespace clefwarden
