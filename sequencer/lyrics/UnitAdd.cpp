#include "sequencer/lyrics/UnitAdd.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextCursor>

#include "platform/core/Numbers.h"
#include "sequencer/audiofile/MemoPositions.h"
#include "sequencer/lyrics/LyricsLook.h"
#include "sequencer/lyrics/LyricsText.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"

TFormAdd* FormAdd = nullptr;

namespace {

constexpr int kEnter = 13;

int VirtualKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kEnter;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    default:
      return qtKey;
  }
}

bool IsModifierKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
      return true;
    default:
      return false;
  }
}

const QStringList kInstructions = {
    QStringLiteral("To the right are all words from "),
    QStringLiteral("the song lyrics. You can divide "),
    QStringLiteral("the words into syllables or select "),
    QStringLiteral("Add words or select Add rows in "),
    QStringLiteral("the drop down dialog box below"),
    QStringLiteral("and continue without word "),
    QStringLiteral("division. The most native way to "),
    QStringLiteral("add lyrics to audio file is to using "),
    QStringLiteral("syllables."),
    QString(),
    QString::fromUtf8("Click \u201cContinue\u201d when you are "),
    QStringLiteral("ready."),
    QString(),
    QStringLiteral("How to divide words?"),
    QString(),
    QStringLiteral("For example: banana"),
    QStringLiteral("ba"),
    QStringLiteral("na"),
    QStringLiteral("na"),
    QString(),
    QStringLiteral("For example: longest"),
    QStringLiteral("long"),
    QStringLiteral("est"),
    QString(),
    QStringLiteral("For example:  love  (cannot be "),
    QStringLiteral("divided)"),
    QStringLiteral("For example:  and  (cannot be "),
    QStringLiteral("divided)"),
};

const QStringList kGuide = {
    QString(),
    QStringLiteral(" Use the Enter or the Ctrl keys to add lyrics to the audio file."),
    QString(),
    QStringLiteral(" Add the syllables, words or rows one by one synchronized "),
    QStringLiteral(" with the song melody, until the end of the song text. "),
    QString(),
    QStringLiteral(" You can do a playback to verify the result, when the adding "),
    QStringLiteral(" process is finished."),
};

QPlainTextEdit* MakeMemo(QWidget* parent, const QString& name, const QRect& geometry) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setGeometry(geometry);
  return memo;
}

ui::TSpeedButton* MakeButton(QWidget* panel, const QString& name, const QString& text) {
  auto* b = new ui::TSpeedButton(panel, name);
  b->setText(text);
  b->setGeometry(0, 0, panel->width(), panel->height());
  // Enter belongs to the word list, never to a default button.
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

QWidget* MakePanel(QWidget* parent, const QString& name, const QRect& geometry) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  panel->setGeometry(geometry);
  return panel;
}

}  // namespace

TFormAdd::TFormAdd(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormAdd"));
  setWindowTitle(QStringLiteral("Add lyrics"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(480, 540);

  MemoInstr = MakeMemo(this, QStringLiteral("MemoInstr"), QRect(8, 8, 244, 452));
  MemoInstr->setReadOnly(true);
  MemoInstr->setFont(lyrics::LyricsFont(10));
  lyrics::SetTextColor(*MemoInstr, QColor(QStringLiteral("darkgreen")));
  lyrics::SetMemoRows(*MemoInstr, kInstructions);

  MemoWords = MakeMemo(this, QStringLiteral("MemoWords"), QRect(260, 8, 212, 452));
  MemoWords->setUndoRedoEnabled(false);  // Undo takes back accepted divisions only
  MemoWords->setContextMenuPolicy(Qt::NoContextMenu);
  MemoWords->setAcceptDrops(false);
  MemoWords->installEventFilter(this);
  MemoWords->viewport()->installEventFilter(this);

  MemoCopy = MakeMemo(this, QStringLiteral("MemoCopy"), QRect(260, 8, 212, 452));
  MemoCopy->hide();

  MemoGuide = MakeMemo(this, QStringLiteral("MemoGuide"), QRect(8, 8, 464, 452));
  MemoGuide->setReadOnly(true);
  MemoGuide->setFont(lyrics::LyricsFont(12));
  lyrics::SetTextColor(*MemoGuide, QColor(QStringLiteral("navy")));
  lyrics::SetMemoRows(*MemoGuide, kGuide);
  MemoGuide->hide();

  PanelBtns = MakePanel(this, QStringLiteral("PanelBtns"), QRect(0, 468, 480, 72));
  PanelCancel = MakePanel(PanelBtns, QStringLiteral("PanelCancel"), QRect(8, 20, 100, 30));
  PanelContinue = MakePanel(PanelBtns, QStringLiteral("PanelContinue"), QRect(116, 20, 100, 30));
  PanelUndo = MakePanel(PanelBtns, QStringLiteral("PanelUndo"), QRect(372, 20, 100, 30));
  BtnCancel = MakeButton(PanelCancel, QStringLiteral("BtnCancel"), QStringLiteral("Cancel"));
  BtnContinue =
      MakeButton(PanelContinue, QStringLiteral("BtnContinue"), QStringLiteral("Continue"));
  BtnUndo = MakeButton(PanelUndo, QStringLiteral("BtnUndo"), QStringLiteral("Undo"));
  ComboBoxAdd = new ui::TComboBox(PanelBtns, QStringLiteral("ComboBoxAdd"));
  ComboBoxAdd->setGeometry(230, 20, 130, 30);
  ComboBoxAdd->AddItems({"AddSyllables", "AddWords", "AddRows"});
  ComboBoxAdd->SetItemIndex(AddSyllables);
  ComboBoxAdd->AcceptsWheel = false;

  BtnCancel->OnClick = [this](QObject* s) { BtnCancelClick(s); };
  BtnContinue->OnClick = [this](QObject* s) { BtnContinueClick(s); };
  BtnUndo->OnClick = [this](QObject* s) { BtnUndoClick(s); };
}

bool TFormAdd::OnPage2() const {
  return !MemoGuide->isHidden();
}

void TFormAdd::ShowPage(bool second) {
  for (QWidget* w : std::initializer_list<QWidget*>{MemoInstr, MemoWords, ComboBoxAdd, PanelUndo})
    w->setVisible(!second);
  MemoGuide->setVisible(second);
}

void TFormAdd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ui::Guard([this] { FormShow(); });
}

void TFormAdd::done(int result) {
  ui::Guard([this] { FormClose(); });
  QDialog::done(result);
}

bool TFormAdd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MemoWords->viewport()) {
    // The X11 selection paste would change the list without a key.
    const auto t = event->type();
    if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
         t == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
      return true;
    return false;
  }
  if (watched != MemoWords) return false;
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* k = static_cast<QKeyEvent*>(event);
  // A modifier alone changes nothing; the release of the key that closed the dialog (Escape)
  // arrives after it has gone.
  if (IsModifierKey(k->key()) || !isVisible()) return false;
  if (event->type() == QEvent::KeyPress) {
    keysDown_.insert(k->key());
    ui::Guard([&] { MemoWordsKeyDown(VirtualKeyOf(k->key())); });
  } else if (!k->isAutoRepeat() && keysDown_.remove(k->key())) {
    // Only a key that went down here: the release of the Enter or Escape that closed a message
    // box comes here once the box has gone, and would restore the list and show it again.
    ui::Guard([&] { MemoWordsKeyUp(VirtualKeyOf(k->key())); });
  }
  return false;
}

void TFormAdd::FormShow() {
  keysDown_.clear();
  MemoCopy->setPlainText(MemoWords->toPlainText());
  iTextLng = lyrics::MemoTextLength(*MemoWords);
  accepted_.clear();
}

void TFormAdd::FormClose() {
  ShowPage(false);
}

void TFormAdd::MemoWordsKeyDown(int key) {
  ReadyChange = key == kEnter || (key >= 37 && key <= 40);
}

void TFormAdd::RestoreWords() {
  const int caret = MemoWords->textCursor().position();
  MemoWords->setPlainText(MemoCopy->toPlainText());
  QTextCursor cursor = MemoWords->textCursor();
  cursor.setPosition(std::min(caret, static_cast<int>(MemoWords->toPlainText().size())));
  MemoWords->setTextCursor(cursor);
}

void TFormAdd::MemoWordsKeyUp(int key) {
  for (const QString& line : lyrics::MemoRows(*MemoWords))
    if (line.isEmpty() || line == QStringLiteral(" ")) ReadyChange = false;
  // Every key but Enter leaves the list as it was, so the accepted copy is the state before it.
  if (key == kEnter && lyrics::MemoTextLength(*MemoWords) != iTextLng + 2) RestoreWords();
  if (ReadyChange) {
    const QString now = MemoWords->toPlainText();
    if (now != MemoCopy->toPlainText()) {
      accepted_.append(MemoCopy->toPlainText());
      MemoCopy->setPlainText(now);
    }
  } else {
    RestoreWords();
    ui::Dialogs().ShowMessage(QStringLiteral("Only word division allowed"));
  }
  iTextLng = lyrics::MemoTextLength(*MemoWords);
  ReadyChange = false;
}

void TFormAdd::BtnUndoClick(QObject*) {
  if (!accepted_.isEmpty()) MemoWords->setPlainText(accepted_.takeLast());
  MemoCopy->setPlainText(MemoWords->toPlainText());
  iTextLng = lyrics::MemoTextLength(*MemoWords);
}

void TFormAdd::BtnContinueClick(QObject*) {
  TFormMain& f = *FormMain;
  if (!OnPage2()) {
    const QStringList rows = lyrics::MemoRows(*f.MemoATxt);
    f.LBoxAddData = rows;
    if (ComboBoxAdd->ItemIndex() == AddRows) {
      QStringList pieces;
      for (const QString& row : rows) pieces.append(row + QStringLiteral("  "));
      lyrics::SetMemoRows(*MemoWords, pieces);
    }
    f.sTxtCount = QString::number(rows.size());
    f.sWCount = QString::number(lyrics::MemoRows(*MemoWords).size());
    f.sTotCount = QString::number(lyrics::MemoTextLength(*MemoWords));
    f.LBoxAddData.prepend(QStringLiteral("%1/%2/%3/%4/%5/")
                              .arg(f.sTxtCount, f.sWCount, f.sTotCount)
                              .arg(f.AudioTimingLength())
                              .arg(ComboBoxAdd->ItemIndex()));
    ShowPage(true);
    return;
  }

  f.MemoATxt->setReadOnly(true);
  QTextCursor start = f.MemoATxt->textCursor();
  start.setPosition(0);
  f.MemoATxt->setTextCursor(start);
  if (f.TrackBarASync) f.TrackBarASync->SetValue(0);
  platform::WaitMoreThan(50);
  if (f.SpBtnPlay) f.SpBtnPlay->Click();
  platform::WaitMoreThan(50);
  f.iTxtCount = 0;
  if (f.VertScrollBox1) f.VertScrollBox1->hide();
  if (f.PanelLyrics) f.PanelLyrics->show();
  if (f.SpBtnSeqLyrics) {
    f.SpBtnSeqLyrics->ImageIndex = 29;
    f.SpBtnSeqLyrics->setText(QStringLiteral("Sequencer"));
  }
  f.AddProgress = true;
  f.MemoATxt->setFocus();
  f.Mata = true;
  if (ComboBoxAdd->ItemIndex() == AddRows) {
    const QStringList rows = lyrics::MemoRows(*f.MemoATxt);
    if (!rows.isEmpty()) SelectTextRange(*f.MemoATxt, 0, static_cast<int>(rows.first().size()));
  } else {
    const QStringList pieces = lyrics::MemoRows(*MemoWords);
    if (!pieces.isEmpty()) SelectTextRange(*f.MemoATxt, 0, static_cast<int>(pieces.first().size()));
  }
  accept();
}

void TFormAdd::BtnCancelClick(QObject*) {
  TFormMain& f = *FormMain;
  f.MemoATxt->setReadOnly(false);
  f.AddProgress = false;
  MemoWords->clear();
  MemoCopy->clear();
  f.LBoxAddData.clear();
  f.LBoxDataCopy.clear();
  reject();
}
