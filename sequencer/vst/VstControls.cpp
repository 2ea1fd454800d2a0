// The effect loader's buttons, its LED and the main window's handlers.
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTimer>

#include "platform/audio/AudioChain.h"
#include "sequencer/vst/UnitVstEff.h"
#include "ui/Led.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"

namespace {

// Where the open dialog starts: the folder of the last plug-in, else a plug-in folder.
QString DialogFolder(const QString& last) {
  // For a plug-in at "/a/vst/Echo.so" this gives "/a/vst". Without a last file the first existing
  // folder in the list wins, the user's own before the system's, and the home folder is the last
  // resort.
  if (!last.isEmpty()) return QFileInfo(last).absolutePath();
  const QString home = QDir::homePath();
  for (const QString& dir : {home + QStringLiteral("/.vst3"), QStringLiteral("/usr/lib/vst3"),
                             home + QStringLiteral("/.vst"), QStringLiteral("/usr/lib/vst")})
    if (QFileInfo(dir).isDir()) return dir;
  return home;
}

// Stops the file audio into the mixer before an effect is taken out.
void QuietMixerInputs() {
  // While a file plays or is paused the mixer keeps running and only the two switches cut its
  // inputs; SwitchRestore later turns them on again if PlayingA is set.
  TFormMain* f = FormMain;
  if (!f->PlayingA && !f->Paused) f->ALAudioMixer->Stop();
  f->ALAudioSwitch->SetEnabled(false);
  f->ALOggSwitch->SetEnabled(false);
}

}  // namespace

void TFormMain::CreateVstControls(QWidget* parent) {
  // VstHosts owns the hosts and the ALV pointers only refer to them, so ClearVstHostRefs must null
  // them when it drops the owner. Slots count from 1, the array from 0: slot 20 is vst3[19].
  VstHosts = std::make_shared<TVstHosts>();
  ALVST2EffHost = &VstHosts->vst2;
  for (int n = 1; n <= 20; ++n) {
    VstHosts->vst3[static_cast<std::size_t>(n - 1)] = std::make_unique<platform::vst::Vst3Host>();
    ALVst3EffHost[n] = VstHosts->vst3[static_cast<std::size_t>(n - 1)].get();
  }

  auto* panel = new QWidget(parent);
  panel->setObjectName(QStringLiteral("PanelVST"));
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  auto button = [panel, row](const QString& name, const QString& text, const QString& hint) {
    auto* b = new ui::TSpeedButton(panel, name);
    b->setText(text);
    b->setToolTip(hint);
    row->addWidget(b);
    return b;
  };
  SpBtnOpenVST = button(QStringLiteral("SpBtnOpenVST"), QStringLiteral("Open"),
                        QStringLiteral("Open VST-effect plugin"));
  SpBtnCloeVST = button(QStringLiteral("SpBtnCloeVST"), QStringLiteral("Close"),
                        QStringLiteral("Close VST-effect plugin"));
  SpBtnHelp2 = button(QStringLiteral("SpBtnHelp2"), QStringLiteral("Info"),
                      QStringLiteral("What does the VST-effect plugin mean? "));
  LedVST = new ui::TLed(panel, QStringLiteral("LedVST"));
  row->addWidget(LedVST);
  SpBtnOpenVST->OnClick = [this](QObject* s) { SpBtnOpenVSTClick(s); };
  SpBtnCloeVST->OnClick = [this](QObject* s) { SpBtnCloeVSTClick(s); };
  SpBtnHelp2->OnClick = [this](QObject* s) { SpBtnHelp2Click(s); };
  // Without a layout the panel is still a child of parent, but nothing places it.
  if (QLayout* layout = parent->layout()) layout->addWidget(panel);
}

void TFormMain::SpBtnOpenVSTClick(QObject*) {
  if (AddProgress || VstEffectBusy() || !VstHosts) return;
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Open VST-effect plugin");
  spec.folder = DialogFolder(OpenVstEffDlgFileName);
  spec.fileName = OpenVstEffDlgFileName;
  spec.filter = QString::fromLatin1(kVstDialogFilter);
  spec.bundleSuffixes = {QStringLiteral(".vst3")};
  const QString chosen = ui::Dialogs().OpenFile(spec);
  if (chosen.isEmpty()) return;
  // Stored while the old effect is still loaded. CloseVstEffect empties only the host's file name,
  // so the open that follows finds the new choice here.
  OpenVstEffDlgFileName = chosen;
  // One effect fits in the chain, so a lit LED means close first. The pauses add up: at least 301
  // + 201 ms before the new load if the old effect is VST 2, 301 + 101 ms if it is VST 3.
  if (LedVST->Active()) {
    QuietMixerInputs();
    // The pause lets what the mixer still held drain before the effect is taken out.
    AfterMoreThan(300, [this] {
      WillOpenVst = true;
      CloseVstEffect();
    });
    return;
  }
  OpenVstEffect();
}

void TFormMain::SpBtnCloeVSTClick(QObject*) {
  if (AddProgress || VstEffectBusy()) return;
  // Drops any request to open, so that this close is not followed by a load.
  WillOpenVst = false;
  if (!LedVST->Active() || !VstHosts) return;
  QuietMixerInputs();
  AfterMoreThan(300, [] { CloseVstEffect(); });
}

void TFormMain::SpBtnHelp2Click(QObject*) {
  ui::Dialogs().ShowMessage(QStringLiteral(
      "VST audio effect plugins are used to change how the opened audio file sounds. For "
      "example: filter, equalizer, compressor, limiter, delay, echo, reverb, chorus, phaser, "
      "flanger, vocoder etc. Note! For example a VST synth plugin is not an audio effect "
      "plugin!"));
}

void TFormMain::CheckVST2Category() {
  // Only the four categories listed pass; a missing host counts as 0. NotSup does not refuse the
  // plug-in by itself: OpenVst2 then asks the user whether to go on.
  switch (ALVST2EffHost ? ALVST2EffHost->Category() : 0) {
    case platform::vst::v2::kCategEffect:
    case platform::vst::v2::kCategMastering:
    case platform::vst::v2::kCategRoomFx:
    case platform::vst::v2::kCategSurroundFx:
      NotSup = false;
      break;
    default:
      NotSup = true;
  }
}
