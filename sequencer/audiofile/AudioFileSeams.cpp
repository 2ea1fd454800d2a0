// What the transport and the track voices ask of the audio file and of the samples of tracks
// 9 and 10.
#include <QPlainTextEdit>

#include "platform/audio/AudioChain.h"
#include "sequencer/audiofile/AudioFileShared.h"
#include "sequencer/audiofile/MemoPositions.h"
#include "shell/UnitMain.h"
#include "ui/Timer.h"

using namespace audiofile;

namespace {

void SelectStart(TFormMain& f) {
  if (f.MemoATxt) SelectTextRange(*f.MemoATxt, 0, 0);
}

// A fresh start of a file with timed lyrics: the highlight begins again at the first piece.
void StartHighlightFromTheTop(TFormMain& f) {
  f.MemoATxt->setReadOnly(true);
  f.iPlayedTxt = 0;
  f.iWavPos = 0;
  f.iCorr = 0;
  SelectStart(f);
  f.TimerAKar->SetEnabled(true);
}

}  // namespace

void TFormMain::PlayAudioFile() {
  const bool highlight = PlayAKar && MemoHasLines(*this);
  if (!ALDSAudioPlayer->FileName().isEmpty()) {
    if (ALDSAudioPlayer->IsPaused()) {
      if (highlight) MemoATxt->setReadOnly(true);
      ALAudioSwitch->SetEnabled(true);
      ALDSAudioPlayer->Resume();
      if (PlayAKar) {
        ALDSAudioPlayer->SetCurrentSample(iWavPos);
        TimerAKar->SetEnabled(true);
      }
    } else {
      if (highlight) StartHighlightFromTheTop(*this);
      ALAudioSwitch->SetEnabled(true);
      ALDSAudioPlayer->SetEnabled(true);
      ALDSAudioPlayer->SetCurrentSample(0);
      ALDSAudioPlayer->Start();
    }
    PlayingA = true;
  }
  if (!ALOggPlayer->FileName().isEmpty()) {
    if (ALOggPlayer->IsPaused()) {
      if (highlight) MemoATxt->setReadOnly(true);
      ALOggSwitch->SetEnabled(true);
      ALOggPlayer->Resume();
      if (PlayAKar) {
        // The Ogg file cannot be positioned: the highlight goes on from the packet count of
        // its last check, which the next progress event replaces with the player's own.
        iOggCurSamp = iWavPos / 1000;
        TimerAKar->SetEnabled(true);
      }
    } else {
      if (highlight) StartHighlightFromTheTop(*this);
      ALOggSwitch->SetEnabled(true);
      iOggCurSamp = 0;
      ALOggPlayer->SetEnabled(true);
      ALOggPlayer->SetCurrentSample(0);
      ALOggPlayer->Start();
    }
    PlayingA = true;
  }
}

void TFormMain::PauseAudioFile() {
  if (PlayingA) {
    for (platform::audio::StreamingPlayer* player :
         {static_cast<platform::audio::StreamingPlayer*>(ALDSAudioPlayer),
          static_cast<platform::audio::StreamingPlayer*>(ALOggPlayer)}) {
      if (player->FileName().isEmpty()) continue;
      TimerAKar->SetEnabled(false);
      player->Pause();
      // The pause flushes the output and the resume plays on from the position of the last
      // check, so the position the player reports stays as far ahead of what is heard as it
      // was before the pause: pieces light when they are heard without a correction.
      if (PlayAKar) iCorr = 0;
    }
  }
  PlayingA = false;
  ALAudioSwitch->SetEnabled(false);
  ALOggSwitch->SetEnabled(false);
}

void TFormMain::StopAudioFile() {
  if (ALDSAudioPlayer->IsPaused()) ALDSAudioPlayer->Resume();
  if (ALOggPlayer->IsPaused()) ALOggPlayer->Resume();
  ALDSAudioPlayer->SetEnabled(false);
  ALOggPlayer->SetEnabled(false);
  ALAudioSwitch->SetEnabled(false);
  ALOggSwitch->SetEnabled(false);
  ALAudioOut->Flush();
  PlayingA = false;
  ALDSAudioPlayer->SetCurrentSample(0);
  iOggCurSamp = 0;
  if (!PlayAKar && MemoATxt) MemoATxt->setReadOnly(false);
  iPlayedTxt = 0;
  iWavPos = 0;
  iCorr = 0;
  SelectStart(*this);
  if (!AddProgress) LBoxAddData = LBoxDataCopy;
}

void TFormMain::ResumeWaveSamples() {
  for (int t = 9; t <= 10; ++t)
    if (WavePlayerOf(*this, t)->IsPaused()) WavePlayerOf(*this, t)->Resume();
}

void TFormMain::PauseWaveSamples() {
  for (int t = 9; t <= 10; ++t)
    if (!WavePlayerOf(*this, t)->FileName().isEmpty()) WavePlayerOf(*this, t)->Pause();
}

void TFormMain::StopWaveSamples() {
  for (int t = 9; t <= 10; ++t)
    if (WavePlayerOf(*this, t)->IsPaused()) WavePlayerOf(*this, t)->Resume();
  for (int t = 9; t <= 10; ++t) WavePlayerOf(*this, t)->SetEnabled(false);
  ALAudioOut9->Flush();
  ALAudioOut10->Flush();
}

bool TFormMain::HasWaveSample(int track) {
  return (track == 9 || track == 10) && !WavePlayerOf(*this, track)->FileName().isEmpty();
}

// Any thread: the player's restart and disable only swap atomics. A sample that is loaded is
// open (every load opens it on the GUI thread), so the restart never has to open it.
void TFormMain::RestartWaveSample(int track) {
  if (track != 9 && track != 10) return;
  platform::audio::WavePlayer* player = WavePlayerOf(*this, track);
  player->SetCurrentTime(0);
  player->Restart();
}

void TFormMain::StopWaveSample(int track) {
  // The player has no stop of its own: disabling stops it, and the next hit starts it again.
  if (track == 9 || track == 10) WavePlayerOf(*this, track)->SetEnabled(false);
}

void TFormMain::SilenceWaveChain(int track) {
  if (track != 9 && track != 10) return;
  WavePlayerOf(*this, track)->SetEnabled(false);
  (track == 9 ? ALAudioMixer9 : ALAudioMixer10)->Stop();
  (track == 9 ? ALAudioOut9 : ALAudioOut10)->Flush();
}
