/*
 * Loads one plug-in at a time into the audio chain's effect slot and takes it out again.
 * OpenVstEffect checks the file and goes by its suffix to OpenVst3 or OpenVst2; CloseVstEffect
 * undoes this by the kind kept in Vst3 and, with WillOpenVst set, goes on to the next open. The
 * lit LED is what tells CloseVstEffect there is something to close. AfterMoreThan strings the
 * delayed steps together and counts them in the shared hosts object.
 */
#include "sequencer/vst/UnitVstEff.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "platform/audio/AudioChain.h"
#include "platform/vst/EditorWindow.h"
#include "ui/Led.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"

// The extern declaration in the header gives this array external linkage; a const array without it
// would be local to this file.
const char kVstDialogFilter[] = "VST Plugin (*.so *.vst3)";

void AfterMoreThan(int ms, std::function<void()> next) {
  TFormMain* f = FormMain;
  if (!f->VstHosts) return;
  ++f->VstHosts->pending;
  // Held weakly, so that a waiting timer does not keep the hosts alive past shut-down.
  std::weak_ptr<TVstHosts> hosts = f->VstHosts;
  QTimer::singleShot(ms + 1, f, [f, hosts, next = std::move(next)] {
    // The hosts were dropped at shut-down meanwhile: nothing is left to do.
    const std::shared_ptr<TVstHosts> held = hosts.lock();
    if (!held || f->VstHosts != held) return;
    // Lowered before the call, so that a pause started inside next is counted on its own.
    --held->pending;
    next();
  });
}

namespace {

void WireIn(platform::vst::EffectHost& host) {
  FormMain->Audio->effectSlot.SetEffect(host.Insert());
}

void WireOut() {
  FormMain->Audio->effectSlot.SetEffect(nullptr);
}

// Undoes the switching off in QuietMixerInputs, but only for a player that has a file while
// PlayingA is set.
void SwitchRestore() {
  TFormMain* f = FormMain;
  if (!f->ALDSAudioPlayer->FileName().isEmpty() && f->PlayingA) f->ALAudioSwitch->SetEnabled(true);
  if (!f->ALOggPlayer->FileName().isEmpty() && f->PlayingA) f->ALOggSwitch->SetEnabled(true);
}

// A bundle is a folder, so its path may end in a slash: "/a/Echo.VST3/" is cut to "/a/Echo.VST3"
// and matches in lower case.
bool IsVst3File(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path.toLower().endsWith(QStringLiteral(".vst3"));
}

// The failed VST 2 load after its pause: the plug-in unloaded, nothing in the chain.
void DropVst2(bool showMessage) {
  TFormMain* f = FormMain;
  f->ALVST2EffHost->SetEnabled(false);
  f->ALVST2EffHost->SetFileName(QString());
  f->OpenVstEffDlgFileName.clear();
  f->LedVST->SetActive(false);
  SwitchRestore();
  if (showMessage) ui::Dialogs().ShowMessage(QStringLiteral("Not supported VST-plugin"));
}

void OpenVst3(const QString& file) {
  TFormMain* f = FormMain;
  // A host is used for one attempt only, and a failed one raises the number too. At 20 the last
  // host is taken and the number becomes 21, which ends VST 3 loading for this run.
  if (f->iVst3Nr >= 21) {
    f->OpenVstEffDlgFileName.clear();
    f->LedVST->SetActive(false);
    SwitchRestore();
    ui::Dialogs().ShowMessage(
        QStringLiteral("Unable to load VST 3 plugin file. Please restart Zentrillo."));
    return;
  }
  platform::vst::Vst3Host* host = f->ALVst3EffHost[std::max<int>(f->iVst3Nr, 1)];
  if (!host) return;
  host->SetFileName(file);
  host->Open();
  host->SetEnabled(true);
  if (host->Opened() && host->EditorAvailable()) {
    WireIn(*host);
    host->ShowEditor();
    f->LedVST->SetActive(true);
    ++f->iVst3Nr;
    SwitchRestore();
    return;
  }
  host->SetEnabled(false);
  host->SetFileName(QString());
  f->OpenVstEffDlgFileName.clear();
  f->LedVST->SetActive(false);
  ++f->iVst3Nr;
  SwitchRestore();
  ui::Dialogs().ShowMessage(QStringLiteral("Not supported VST-plugin"));
}

void OpenVst2(const QString& file) {
  TFormMain* f = FormMain;
  platform::vst::Vst2Host* host = f->ALVST2EffHost;
  host->SetFileName(file);
  host->Open();
  host->Idle();
  if (!host->Opened() || !host->EditorAvailable()) {
    host->DeactivateEditor();
    AfterMoreThan(200, [] { DropVst2(true); });
    return;
  }
  f->CheckVST2Category();
  if (f->NotSup) {
    f->AskQuestion(QStringLiteral("VST-category tag is missing or invalid. Continue?"));
    if (f->DlgNo || f->DlgCancel) {
      // The answer flags are shared state, so they are cleared here before they can be taken for
      // the answer to a later question.
      f->DlgCancel = false;
      f->DlgNo = false;
      host->DeactivateEditor();
      AfterMoreThan(200, [] { DropVst2(false); });
      return;
    }
  }
  f->DlgYes = false;
  WireIn(*host);
  host->SetEnabled(true);
  host->ShowEditor();
  f->LedVST->SetActive(true);
  SwitchRestore();
}

}  // namespace

bool VstEffectBusy() {
  return FormMain->VstHosts && FormMain->VstHosts->pending > 0;
}

void OpenVstEffect() {
  TFormMain* f = FormMain;
  if (!f->VstHosts) return;
  f->Vst3 = false;
  const QString file = f->OpenVstEffDlgFileName;
  if (file.isEmpty() || !QFileInfo::exists(file)) {
    f->LedVST->SetActive(false);
    f->OpenVstEffDlgFileName.clear();
    SwitchRestore();
    ui::Dialogs().ShowMessage(QStringLiteral("VST plugin file not exists!"));
    return;
  }
  f->Vst3 = IsVst3File(file);
  if (f->Vst3)
    OpenVst3(file);
  else
    OpenVst2(file);
}

void CloseVstEffect() {
  TFormMain* f = FormMain;
  if (!f->VstHosts || !f->LedVST->Active()) return;
  if (!f->Vst3) {
    platform::vst::Vst2Host* host = f->ALVST2EffHost;
    host->DeactivateEditor();
    AfterMoreThan(200, [f, host] {
      if (host->EditorWindowOpen()) host->HideEditor();
      // The slot lets go of the insert before the host that owns the plug-in is disabled and
      // emptied.
      WireOut();
      host->SetEnabled(false);
      host->SetFileName(QString());
      f->LedVST->SetActive(false);
      if (f->WillOpenVst) {
        f->WillOpenVst = false;
        OpenVstEffect();
      } else {
        SwitchRestore();
      }
    });
    return;
  }
  // The host in use is chosen once, before a following open raises the number.
  const int n = f->iVst3Nr - 1;
  // The open raised the number after taking its host: opened with 3, it now stands at 4, and n is
  // 3 again.
  if (n >= 1 && n <= 20 && f->ALVst3EffHost[n]) {
    platform::vst::Vst3Host* host = f->ALVst3EffHost[n];
    if (host->EditorAvailable()) host->HideEditor();
    WireOut();
    host->SetEnabled(false);
    host->SetFileName(QString());
  } else {
    WireOut();
  }
  f->LedVST->SetActive(false);
  if (f->WillOpenVst) {
    AfterMoreThan(100, [f] {
      f->WillOpenVst = false;
      OpenVstEffect();
    });
  } else {
    SwitchRestore();
  }
}
