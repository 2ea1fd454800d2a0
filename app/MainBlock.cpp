#include "app/MainBlock.h"

#include "app/TermSignal.h"
#include "platform/audio/DeviceBackend.h"
#include "platform/core/Processes.h"
#include "platform/midi/JackProbe.h"
#include "platform/midi/SynthDevice.h"

#include "midiexport/UnitMidiFile.h"
#include "sequencer/lyrics/UnitAdd.h"
#include "shell/UnitMain.h"
#include "shell/UnitProp.h"
#include "shell/UnitStart.h"
#include "ui/Application.h"
#include "ui/Events.h"

void CreateZentrilloWindows() {
  FormStart = new TFormStart();
  FormStart->FormCreate();
  FormMain = new TFormMain();
  FormMain->FormCreate();
  FormProp = new TFormProp();
  FormProp->FormCreate();
  FormAdd = new TFormAdd();
  FormAdd->FormCreate();
  FormMidiFile = new TFormMidiFile();
  FormMidiFile->FormCreate();
}

int RunZentrillo(int argc, char** argv) {
  ui::TApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zentrillo"));
  // The slow parts of the device start run beside the creation of the windows.
  platform::midi::PreloadBuiltinSynth();
  platform::audio::StartAudioApiProbes();
  platform::midi::StartJackProbe();
  // Ending the session closes the program as its Close button does, so nothing is lost.
  InstallTermSignalHandler([] {
    if (FormMain && FormMain->isVisible())
      FormMain->close();
    else
      platform::EndOwnProcess(0);
  });
  ui::Guard([] { CreateZentrilloWindows(); });
  FormStart->show();
  return QApplication::exec();
}
