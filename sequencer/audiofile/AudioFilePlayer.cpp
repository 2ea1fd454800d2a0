// The audio file: the open and close commands (also of the wave samples of tracks 9 and 10),
// the silent probe, the position bar and the players' progress and stop events.
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "platform/audio/AudioChain.h"
#include "platform/core/Numbers.h"
#include "sequencer/SeqTimer.h"
#include "sequencer/audiofile/AudioFileShared.h"
#include "ui/Led.h"
#include "sequencer/audiofile/TimingFile.h"
#include "sequencer/lyrics/UnitAdd.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"
#include "ui/TrackBar.h"

namespace {

constexpr int64_t kShortestFile = 50000;   // samples
constexpr uint32_t kShortestOggFile = 50;  // packets
constexpr int kSeekSlack = 800;            // samples the progress itself may move the bar by
// The drum sounds the lists of tracks 9 and 10 get back when their sample closes.
constexpr int kDrumItem9 = 8;    // "35 Acoustic Bass Drum"
constexpr int kDrumItem10 = 21;  // "48 Hi Mid Tom"

bool IsAudioExtension(const QString& ext) {
  for (const char* e : {".wav", ".wave", ".wma", ".mp3", ".ogg"})
    if (ext == QLatin1String(e)) return true;
  return false;
}

QString LowerExtension(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.isEmpty() ? QString() : u'.' + suffix.toLower();
}

int SenderTag(const TFormMain& f, QObject* sender) {
  if (auto* b = qobject_cast<ui::TSpeedButton*>(sender)) return b->Tag;
  return sender == nullptr && f.SpBtnCloseA ? f.SpBtnCloseA->Tag : -1;
}

}  // namespace

namespace audiofile {

bool IsOgg(const TFormMain& f) {
  return f.sExt1 == QLatin1String(".ogg");
}

bool MemoHasLines(const TFormMain& f) {
  return f.MemoATxt && !f.MemoATxt->document()->isEmpty();
}

void FireStop(TFormMain& f) {
  ui::Fire(f.SpBtnStop->OnClick, f.SpBtnStop);
}

void FireClose(TFormMain& f) {
  ui::Fire(f.SpBtnCloseA->OnClick, f.SpBtnCloseA);
}

platform::audio::WavePlayer* WavePlayerOf(TFormMain& f, int track) {
  return track == 9 ? f.ALWavePlayer9 : f.ALWavePlayer10;
}

void HookPlayerEvents(TFormMain& f) {
  f.ALDSAudioPlayer->SetOnProgress(
      [&f](int64_t s, int64_t e, int64_t c) { f.ALDSAudioPlayerProgress(s, e, c); });
  f.ALDSAudioPlayer->SetOnStop([&f] { f.ALDSAudioPlayerStop(); });
  f.ALOggPlayer->SetOnProgress(
      [&f](int64_t s, int64_t e, int64_t c) { f.ALOggPlayerProgress(s, e, c); });
  f.ALOggPlayer->SetOnStop([&f] { f.ALOggPlayerStop(); });
}

}  // namespace audiofile

using namespace audiofile;

int64_t TFormMain::AudioTimingPosition() const {
  if (IsOgg(*this)) return 1000 * iOggCurSamp;
  return ALDSAudioPlayer->CurrentSample();
}

int64_t TFormMain::AudioTimingLength() const {
  // An Ogg length is the unsigned 32-bit product that timing files have always held.
  if (IsOgg(*this)) return static_cast<uint32_t>(1000u * iOggSampCnt);
  return iAudioLength;
}

void TFormMain::SpBtnOpenAClick(QObject* Sender) {
  CBoxTest->Clear();
  CBoxTest->AddItems(Audio->engine.PlaybackDevices());
  if (CBoxTest->count() == 0 || CBoxPlay->ItemIndex() < 0) {
    ui::Fire(BtnProp->OnClick, BtnProp);
    return;
  }
  if (AddProgress) {
    ui::Dialogs().ShowMessage(QStringLiteral("Zentrillo is busy. Adding process is running."));
    return;
  }
  OpenAudioDlgFileName.clear();
  const int tag = SenderTag(*this, Sender);
  if (tag == 0) {
    ui::FileDialogSpec spec;
    spec.title = QStringLiteral("Open audio file");
    spec.filter = QStringLiteral(
        "Audio file (*.wav *.wave *.ogg *.wma *.mp3 *.WAV *.WAVE *.OGG *.WMA *.MP3)");
    const QString path = ui::Dialogs().OpenFile(spec);
    if (path.isEmpty()) return;
    OpenAudioDlgFileName = path;
    if (!QFileInfo(path).isFile()) {
      OpenAudioDlgFileName.clear();
      ui::Dialogs().ShowMessage(QStringLiteral("File not exists!"));
      return;
    }
    const QString ext = LowerExtension(path);
    if (!IsAudioExtension(ext)) {
      OpenAudioDlgFileName.clear();
      ui::Dialogs().ShowMessage(QStringLiteral("The selected file has invalid file format."));
      return;
    }
    sNewAFile = path;
    sNewExt1 = ext;
    WillOpenA = true;
    if (IsPlaying() || Paused)
      FireStop(*this);
    else
      FireClose(*this);
    return;
  }
  if (tag != 9 && tag != 10) return;
  OpenWaveDlgFileName.clear();
  ui::FileDialogSpec spec;
  spec.title = QStringLiteral("Open wave file");
  spec.filter = QStringLiteral("Wave file (*.wav *.wave *.WAV *.WAVE)");
  const QString path = ui::Dialogs().OpenFile(spec);
  if (path.isEmpty()) return;
  OpenWaveDlgFileName = path;
  if (!QFileInfo(path).isFile()) {
    OpenWaveDlgFileName.clear();
    ui::Dialogs().ShowMessage(QStringLiteral("File not exists!"));
    return;
  }
  WriteUndoProj = false;
  FireStop(*this);
  platform::WaitMoreThan(tag == 9 ? 100 : Interval + 100);
  (tag == 9 ? ALAudioMixer9 : ALAudioMixer10)->Stop();
  platform::audio::WavePlayer* player = WavePlayerOf(*this, tag);
  player->SetFileName(path);
  // A file that cannot be decoded would leave the track silent behind a sample's name.
  if (!player->Open()) {
    const QString error = player->ErrorText();
    player->SetFileName({});
    OpenWaveDlgFileName.clear();
    ui::Dialogs().ShowMessage(error);
    WriteUndoProj = true;
    return;
  }
  LblWave[tag]->setText(QFileInfo(path).fileName());
  if (ui::TComboBox* drums = CBoxDrum[tag]) {
    drums->SetItemIndex(-1);
    drums->setEnabled(false);
  }
  EditSignal();
}

void TFormMain::SpBtnCloseAClick(QObject* Sender) {
  WriteUndoProj = false;
  const int tag = SenderTag(*this, Sender);
  if (tag == 9 || tag == 10) {
    platform::audio::WavePlayer* player = WavePlayerOf(*this, tag);
    player->SetEnabled(false);
    (tag == 9 ? ALAudioMixer9 : ALAudioMixer10)->Stop();
    (tag == 9 ? ALAudioOut9 : ALAudioOut10)->Flush();
    player->SetFileName({});
    LblWave[tag]->clear();
    if (ui::TComboBox* drums = CBoxDrum[tag]) {
      drums->SetItemIndex(tag == 9 ? kDrumItem9 : kDrumItem10);
      drums->setEnabled(true);
    }
  } else if (tag == 0) {
    TimerAKar->SetEnabled(false);
    if (AddProgress) {
      // Closing the file cancels the timing run that was made for it.
      AddProgress = false;
      if (MemoATxt) {
        MemoATxt->setReadOnly(false);
        MemoATxt->clear();
      }
      TextModified = false;
      if (FormAdd) {
        FormAdd->MemoWords->clear();
        FormAdd->MemoCopy->clear();
      }
      sTxtCount = sSampCount = QStringLiteral("0");
      iTxtCount = 0;
      LBoxAddData.clear();
      LBoxDataCopy.clear();
      // A run writes its timing file only as it ends; an older file stays.
      if (TimingFileWritten) QFile::remove(lyrictiming::TimingFileName(sOrigFile, sExt1));
      TimingFileWritten = false;
      ui::Dialogs().ShowMessage(QStringLiteral("Adding canceled"));
    }
    ALDSAudioPlayer->SetEnabled(false);
    ALOggPlayer->SetEnabled(false);
    ALAudioSwitch->SetEnabled(false);
    ALOggSwitch->SetEnabled(false);
    Audio->oggDecoder.SetEnabled(false);
    ALAudioOut->Flush();
    iOggCurSamp = 0;
    iOggSampCnt = 0;
    iAudioLength = 0;
    ALDSAudioPlayer->SetFileName({});
    ALOggPlayer->SetFileName({});
    LedAudio->SetActive(false);
    for (QProgressBar* g : {GaugeAVol1, GaugeAVol2})
      if (g) g->setValue(0);
    OpenAudioDlgFileName.clear();
    sOrigFile.clear();
    sExt1.clear();
    LblPlayFile->clear();
    TrackBarPlayPos->SetValue(0);
    if (PlayAKar) DropLyricTiming();
    if (WillOpenA) {
      WillOpenA = false;
      sOrigFile = sNewAFile;
      sExt1 = sNewExt1;
      sNewAFile.clear();
      sNewExt1.clear();
      OpenAudioFile();
    }
  }
  EditSignal();
}

void TFormMain::OpenAudioFile() {
  WriteUndoProj = false;
  if (!IsAudioExtension(sExt1)) {
    ui::Dialogs().ShowMessage(QStringLiteral("The selected file has an invalid file format."));
    WillOpenA = false;
    FireClose(*this);
    return;
  }
  HookPlayerEvents(*this);
  // The probe: the player runs a moment behind its closed switch, which measures the file.
  const bool ogg = IsOgg(*this);
  platform::audio::StreamingPlayer* player =
      ogg ? static_cast<platform::audio::StreamingPlayer*>(ALOggPlayer) : ALDSAudioPlayer;
  player->SetFileName(sOrigFile);
  if (ogg) Audio->oggDecoder.SetEnabled(true);
  if (!player->Open()) {
    // Left to us: a file the decoder cannot read is refused with the decoder's reason.
    const QString error = player->ErrorText();
    WillOpenA = false;
    ui::Dialogs().ShowMessage(error);
    FireClose(*this);
    return;
  }
  if (ogg) {
    iOggCurSamp = 0;
  } else {
    iAudioLength = ALDSAudioPlayer->SampleCount();
    ALDSAudioPlayer->SetCurrentSample(1);
  }
  player->Start();
  PlayingA = true;
  LblPlayFile->setText(QFileInfo(sOrigFile).fileName());
  platform::WaitMoreThan(200);
  if (!ALDSAudioPlayer->FileName().isEmpty()) {
    ALDSAudioPlayerStop();
    PlayingA = false;
    LedAudio->SetActive(true);
  }
  if (!ALOggPlayer->FileName().isEmpty()) {
    ALOggPlayerStop();
    PlayingA = false;
    LedAudio->SetActive(true);
  }
  if ((!ogg && iAudioLength < kShortestFile) || (ogg && iOggSampCnt < kShortestOggFile)) {
    ui::Dialogs().ShowMessage(QStringLiteral("Audio file is too short"));
    FireClose(*this);
    return;
  }
  ALDSAudioPlayer->SetCurrentTime(0);
  iOggCurSamp = 0;
  TimerClock->Tag = 0;
  imSec = 0;
  if (!LoadLyricTiming()) return;
  WillOpenA = false;
  WriteUndoProj = true;
}

void TFormMain::TrackBarPlayPosChange(QObject*) {
  if (ALOggPlayer->IsPaused()) TrackBarPlayPos->SetValue(static_cast<double>(iOggCurSamp));
  if (!ALOggPlayer->FileName().isEmpty() &&
      TrackBarPlayPos->Value() != static_cast<double>(iOggCurSamp) && IsPlaying())
    return;
  if (!DoPosChange || PlayAKar || AddProgress || ALDSAudioPlayer->FileName().isEmpty()) return;
  const double value = TrackBarPlayPos->Value();
  auto seek = [this, value] {
    ALDSAudioPlayer->SetCurrentSample(static_cast<int64_t>(platform::Round(value)));
    ALAudioOut->Flush();
  };
  if (value < static_cast<double>(ALDSAudioPlayer->CurrentSample() - kSeekSlack)) seek();
  if (value > static_cast<double>(ALDSAudioPlayer->CurrentSample() + kSeekSlack)) seek();
}

void TFormMain::ALDSAudioPlayerProgress(int64_t, int64_t EndSample, int64_t CurrentSample) {
  TrackBarPlayPos->SetRange(0, static_cast<double>(EndSample));
  // An event still on its way when Stop rewound the file does not move the bar again.
  TrackBarPlayPos->SetValue(PlayingA || Paused ? static_cast<double>(CurrentSample) : 0);
}

void TFormMain::ALOggPlayerProgress(int64_t, int64_t EndSample, int64_t CurrentSample) {
  const bool running = PlayingA || Paused;
  TrackBarPlayPos->SetRange(0, static_cast<double>(EndSample));
  TrackBarPlayPos->SetValue(running ? static_cast<double>(CurrentSample) : 0);
  iOggCurSamp = CurrentSample;
  iOggSampCnt = static_cast<uint32_t>(EndSample);
  // An Ogg file ends two packets before its packet count.
  if (running && EndSample > 2 && CurrentSample >= EndSample - 2) ALOggPlayer->Stop();
}

void TFormMain::ALDSAudioPlayerStop() {
  if (PlayingA) {
    PlayingA = false;
    ALDSAudioPlayer->Close();
    ALDSAudioPlayer->SetCurrentSample(0);
    TrackBarPlayPos->SetValue(0);
    for (QProgressBar* g : {GaugeAVol1, GaugeAVol2})
      if (g) g->setValue(0);
  }
  if (AddProgress) FireStop(*this);
}

void TFormMain::ALOggPlayerStop() {
  if (PlayingA) {
    PlayingA = false;
    ALOggPlayer->Close();
    iOggCurSamp = 0;
    TrackBarPlayPos->SetValue(0);
    for (QProgressBar* g : {GaugeAVol1, GaugeAVol2})
      if (g) g->setValue(0);
  }
  if (AddProgress) FireStop(*this);
}
