// The audio chain of the main window: creating it, the device twins' operations on it, the
// levels the volume sliders set, the level meters and the wave players' stop events.
#include <QProgressBar>
#include <algorithm>
#include <array>

#include "platform/audio/AudioChain.h"
#include "platform/core/Numbers.h"
#include "platform/midi/SynthDevice.h"
#include "shell/Messages.h"
#include "shell/UnitMain.h"
#include "ui/DialogService.h"
#include "ui/Timer.h"

namespace {

// The three playback outputs: the audio file's and those of the wave samples of tracks 9 and 10.
std::array<platform::audio::Output*, 3> AudioOutputs(const TFormMain& f) {
  return {f.ALAudioOut, f.ALAudioOut9, f.ALAudioOut10};
}

// The built-in synthesizer as an extra source of the main output; a message sent to it wakes
// the output's device when it rests.
class SynthSource : public platform::audio::AudioSource,
                    public platform::midi::BuiltinSynth::Waker {
 public:
  SynthSource(std::shared_ptr<platform::midi::BuiltinSynth> synth, platform::audio::Output& output)
      : synth_(std::move(synth)), output_(output) {
    // The synthesizer is shared and may outlive this source, so the destructor takes the waker
    // back; otherwise the next message would call a destroyed object.
    synth_->SetWaker(this);
  }
  ~SynthSource() override { synth_->SetWaker(nullptr); }
  void Render(float* interleavedStereo, int frames) override {
    synth_->Render(interleavedStereo, frames);
  }
  bool AtRest() const override { return synth_->AtRest(); }
  void MessageQueued() noexcept override { output_.WakeDevice(); }

 private:
  std::shared_ptr<platform::midi::BuiltinSynth> synth_;
  platform::audio::Output& output_;
};

QProgressBar* MakeGauge(QWidget* parent, const QString& name) {
  auto* g = new QProgressBar(parent);
  g->setObjectName(name);
  g->setTextVisible(false);
  g->setOrientation(Qt::Vertical);
  g->setMaximumWidth(8);
  return g;
}

}  // namespace

void TFormMain::CreateAudioChain(QWidget* gaugeParent) {
  // The synthesizer renders into the main output instead of a stream of its own.
  platform::midi::SetSynthOwnOutput(false);
  // Audio owns every stage, and the AL pointers set below point into it. They are valid only as
  // long as it lives.
  Audio = std::make_unique<platform::audio::AudioChain>();
  platform::audio::AudioChain& a = *Audio;
  ALAudioOut = &a.mainOutput;
  ALAudioOut9 = &a.output9;
  ALAudioOut10 = &a.output10;
  ALAudioMixer = &a.mainMixer;
  ALAudioMixer9 = &a.mixer9;
  ALAudioMixer10 = &a.mixer10;
  ALDSAudioPlayer = &a.filePlayer;
  ALAudioSwitch = &a.fileSwitch;
  ALOggPlayer = &a.oggPlayer;
  ALOggSwitch = &a.oggSwitch;
  ALGraphicEQ = &a.equalizer;
  ALPPMPlayMeter = &a.playMeter;
  ALPPMRecMeter = &a.recordMeter;
  ALWavePlayer9 = &a.wavePlayer9;
  ALWavePlayer10 = &a.wavePlayer10;
  ALAudioIn = &a.capture;
  ALAudioRecMixer = &a.recordMixer;
  ALVorbisCompressor = &a.vorbisEncoder;
  ALWaveLogger = &a.waveRecorder;
  ALOggLogger = &a.oggRecorder;

  GaugeAVol1 = MakeGauge(gaugeParent, QStringLiteral("GaugeAVol1"));
  GaugeAVol2 = MakeGauge(gaugeParent, QStringLiteral("GaugeAVol2"));
  GaugeRecVol1 = MakeGauge(gaugeParent, QStringLiteral("GaugeRecVol1"));
  GaugeRecVol2 = MakeGauge(gaugeParent, QStringLiteral("GaugeRecVol2"));
  a.playMeter.SetOnValueChange(
      [this](int ch, double v, double lo, double hi) { ALPPMPlayMeterValueChange(ch, v, lo, hi); });
  a.recordMeter.SetOnValueChange(
      [this](int ch, double v, double lo, double hi) { ALPPMRecMeterValueChange(ch, v, lo, hi); });
  // A player that reports its stop is also disabled, without the track's mixer or output being
  // touched.
  a.wavePlayer9.SetOnStop([this] { ALWavePlayer9->SetEnabled(false); });
  a.wavePlayer10.SetOnStop([this] { ALWavePlayer10->SetEnabled(false); });

  TimerAudioWatch = new ui::TTimer(this, QStringLiteral("TimerAudioWatch"), 250);
  TimerAudioWatch->OnTimer = [this](QObject*) { CheckAudioOutputs(); };
  // Started last, because each tick reads the output pointers set above.
  TimerAudioWatch->SetEnabled(true);
}

void TFormMain::CheckAudioOutputs() {
  QString why;
  // Asks the outputs in turn and ends at the first lost one, whose reason stays in why. One lost
  // output is enough to close all three.
  if (std::ranges::none_of(AudioOutputs(*this),
                           [&](platform::audio::Output* out) { return out->DeviceLost(&why); }))
    return;
  // OpenPlaybackDevice gives the three outputs the same device name, so the main output's stands
  // for whichever was lost. The message waits until everything is closed.
  const QString device = ALAudioOut->DeviceName();
  CloseAudioOutputs();
  ui::Dialogs().ShowMessage(shell_messages::AudioOutputLost(device, why));
}

void TFormMain::ConnectSynthToOutput() {
  // Connects once. If there is no synthesizer yet, the flag stays false and a later call tries
  // again. CreateAudioChain must have run, as Audio is used unchecked.
  if (synthConnected_) return;
  auto synth = platform::midi::SharedSynth();
  if (!synth) return;
  synthSource_ = std::make_unique<SynthSource>(synth, Audio->mainOutput);
  // The output gets a bare pointer; synthSource_ has to keep the object alive while the output may
  // render from it.
  Audio->mainOutput.SetExtraSource(synthSource_.get(), static_cast<int>(synth->SampleRate()));
  synthConnected_ = true;
}

// Players and track mixers are halted before the outputs close. The main mixer is not stopped
// here.
void TFormMain::CloseAudioOutputs() {
  ALDSAudioPlayer->SetEnabled(false);
  ALOggPlayer->SetEnabled(false);
  ALAudioMixer9->Stop();
  ALAudioMixer10->Stop();
  ALWavePlayer9->Close();
  ALWavePlayer10->Close();
  for (platform::audio::Output* out : AudioOutputs(*this)) out->Close();
}

// All outputs are closed and renamed before the first one opens. The file players were turned off
// by the closing and are not turned on again here, so playback does not resume by itself.
void TFormMain::OpenPlaybackDevice(const QString& name) {
  CloseAudioOutputs();
  for (platform::audio::Output* out : AudioOutputs(*this)) out->SetDeviceName(name);
  for (platform::audio::Output* out : AudioOutputs(*this)) out->Open();
}

// Encoder, capture and record mixer are halted before the device name changes; starting them again
// is left to the caller.
void TFormMain::SelectCaptureDevice(const QString& name) {
  ALVorbisCompressor->SetEnabled(false);
  ALAudioIn->SetEnabled(false);
  ALAudioRecMixer->Stop();
  ALAudioIn->SetDeviceName(name);
}

// Zero means "leave as it is": 48000 with 0 bits changes the rate and keeps the sample size.
// Capture and record mixer are set together so that their formats agree.
void TFormMain::SetCaptureFormat(uint32_t sampleRate, uint8_t bits) {
  if (sampleRate != 0) {
    ALAudioIn->SetSampleRate(static_cast<int>(sampleRate));
    ALAudioRecMixer->SetSampleRate(static_cast<int>(sampleRate));
  }
  if (bits != 0) {
    ALAudioIn->SetBits(bits);
    ALAudioRecMixer->SetBits(bits);
  }
}

void TFormMain::SetAudioFileLevel(double level) {
  ALAudioMixer->SetCoefficient(0, level);
  ALAudioMixer->SetCoefficient(1, level);
}

// Any track other than 9 sets the mixer of track 10, so callers must pass 9 or 10.
void TFormMain::SetWaveTrackLevel(int track, double level) {
  (track == 9 ? ALAudioMixer9 : ALAudioMixer10)->SetCoefficient(0, level);
}

void TFormMain::SetRecordLevel(double level) {
  ALAudioRecMixer->SetCoefficient(0, level);
}

void TFormMain::ALPPMPlayMeterValueChange(int AChannel, double AValue, double, double AMax) {
  QProgressBar* gauge = AChannel == 0 ? GaugeAVol1 : GaugeAVol2;
  // The maximum goes first because QProgressBar ignores a value outside its range: with the
  // maximum still at 100, a level of 12000 out of 32768 would be dropped.
  gauge->setMaximum(static_cast<int>(platform::Round(AMax)));
  gauge->setValue(static_cast<int>(platform::Round(AValue)));
}

void TFormMain::ALPPMRecMeterValueChange(int AChannel, double AValue, double, double AMax) {
  // Outside a recording the meter's values are ignored and the gauges keep what they last showed.
  if (!Recording) return;
  QProgressBar* gauge = AChannel == 0 ? GaugeRecVol1 : GaugeRecVol2;
  gauge->setMaximum(static_cast<int>(platform::Round(AMax)));
  gauge->setValue(static_cast<int>(platform::Round(AValue)));
}

void TFormMain::StopAudioChain() {
  // The watch stops first, so that no tick checks the outputs while they are being shut down.
  TimerAudioWatch->SetEnabled(false);
  ALAudioMixer->Stop();
  ALDSAudioPlayer->SetEnabled(false);
  ALOggPlayer->SetEnabled(false);
  ALVorbisCompressor->SetEnabled(false);
  ALAudioIn->SetEnabled(false);
  ALAudioRecMixer->Stop();
  ALAudioMixer9->Stop();
  ALAudioMixer10->Stop();
  ALWavePlayer9->SetEnabled(false);
  ALWavePlayer10->SetEnabled(false);
  // The inputs are stopped by now; the pause comes before the later stages are taken down.
  platform::WaitMoreThan(20);
  // The meter callbacks hold this window's pointer, so they are emptied here and cannot reach the
  // gauges afterwards.
  ALPPMPlayMeter->SetOnValueChange({});
  ALPPMRecMeter->SetOnValueChange({});
  Audio->oggDecoder.SetEnabled(false);
  ALGraphicEQ->SetEnabled(false);
  for (platform::audio::Output* out : AudioOutputs(*this)) out->SetEnabled(false);
  ALOggLogger->SetEnabled(false);
  ALWaveLogger->SetEnabled(false);
}
