// The lyrics text editor and the lyric-timing run.
#include <QLayout>
#include <QPlainTextEdit>

#include "shell/UnitMain.h"

void TFormMain::CreateLyricsControls(QWidget* parent) {
  MemoATxt = new QPlainTextEdit(parent);
  MemoATxt->setObjectName(QStringLiteral("MemoATxt"));
  if (QLayout* row = parent->layout()) row->addWidget(MemoATxt);
}

void TFormMain::ComboBox1Change(QObject*) {
  EditSignal();
}
void TFormMain::ColorBoxTxtChange(QObject*) {
  EditSignal();
}
void TFormMain::AddLyricTiming() {}
