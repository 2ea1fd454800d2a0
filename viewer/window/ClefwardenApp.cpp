// The score program's main block: the application, its look, the four forms, the event loop.
#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

#include "ui/Application.h"
#include "ui/WindowPlacement.h"
#include "viewer/instruments/UnitInstruments.h"
#include "viewer/sheetview/MusicNotesPanel.h"
#include "viewer/window/EndSignals.h"
#include "viewer/window/LyricForms.h"
#include "viewer/window/UnitMain.h"

namespace clefwarden {

TFormMain* FormMain = nullptr;
instruments::TFormInstruments* FormInstruments = nullptr;
TFormAddLyrics* FormAddLyrics = nullptr;
TFormAddToM* FormAddToM = nullptr;

namespace {

// Deep blue panels with light text: the score program's own look over Fusion.
QPalette ClefwardenPalette() {
  QPalette p;
  const QColor panel(34, 52, 86);
  const QColor base(246, 248, 252);
  const QColor text(236, 240, 248);
  p.setColor(QPalette::Window, panel);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, QColor(224, 230, 242));
  p.setColor(QPalette::Text, QColor(20, 24, 32));
  p.setColor(QPalette::Button, QColor(52, 78, 124));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Highlight, QColor(80, 150, 220));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  p.setColor(QPalette::ToolTipText, Qt::black);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(140, 150, 170));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(140, 150, 170));
  return p;
}

}  // namespace

void CreateForms() {
  if (FormMain) return;
  FormMain = new TFormMain();
  FormInstruments = new instruments::TFormInstruments();
  FormAddLyrics = new TFormAddLyrics();
  FormAddToM = new TFormAddToM();
  FormMain->Sheet()->SetLyricDialog(FormAddLyrics);
  QObject::connect(FormInstruments, &instruments::TFormInstruments::AssignInstruments, FormMain,
                   &TFormMain::AssignInstruments, Qt::QueuedConnection);
  QObject::connect(FormInstruments, &instruments::TFormInstruments::AllowIntermediateChange,
                   FormMain, &TFormMain::AllowIntermediateChange, Qt::QueuedConnection);
}

int RunClefwarden(int argc, char** argv) {
  ui::TApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Clefwarden"));
  ui::InstallFontSubstitutes();
  // Without the style the program keeps the system's look and says nothing.
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(style);
    QApplication::setPalette(ClefwardenPalette());
  }
  CreateForms();
  ui::SetMainWindow(FormMain);  // the window its dialogs open on
  OnEndSignals(FormMain, [] { FormMain->EndSignalled(); });
  FormMain->show();
  if (qEnvironmentVariableIsSet("ZT_TRACE_WINDOWS"))
    qInfo("window shown: %s", qPrintable(FormMain->windowTitle()));
  return QApplication::exec();
}

}  // namespace clefwarden
