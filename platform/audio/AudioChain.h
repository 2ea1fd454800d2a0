#pragma once
// The audio chains of the main window, built and wired in one object:
//
//   filePlayer -> fileSwitch -> mainMixer input 0
//   oggPlayer -> oggDecoder -> oggSwitch -> mainMixer input 1
//   mainMixer -> effectSlot -> equalizer -> playMeter -> mainOutput (prefill 200 ms)
//   wavePlayer9 -> mixer9 -> output9, wavePlayer10 -> mixer10 -> output10 (prefill 100 ms)
//   capture -> recordMixer -> vorbisEncoder -> oggRecorder, waveRecorder, recordMeter
//
// Players, switches, the decoder, the capture, the encoder and both recorders start disabled;
// the capture and the recording mixer at 44100 Hz and 16 bits; every coefficient at 1.0. The
// wave players flush their own output on every Start. A software synthesizer is hooked to the
// main output with mainOutput.SetExtraSource.
//
// Threads: create, use and destroy on the GUI thread.
#include <memory>

#include "platform/audio/Capture.h"
#include "platform/audio/EffectInsert.h"
#include "platform/audio/Engine.h"
#include "platform/audio/FilePlayer.h"
#include "platform/audio/GraphicEqualizer.h"
#include "platform/audio/LevelMeter.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/OggPlayer.h"
#include "platform/audio/Output.h"
#include "platform/audio/RecordMixer.h"
#include "platform/audio/Recorders.h"
#include "platform/audio/Switch.h"
#include "platform/audio/WavePlayer.h"

namespace platform::audio {

class AudioChain {
 public:
  explicit AudioChain(std::shared_ptr<DeviceBackend> backend = MakeRtAudioBackend(),
                      bool renderThread = true);
  AudioChain(const AudioChain&) = delete;
  AudioChain& operator=(const AudioChain&) = delete;

  Engine engine;

  FilePlayer filePlayer{engine};
  Switch fileSwitch;
  OggPlayer oggPlayer{engine};
  OggDecoderStage oggDecoder;
  Switch oggSwitch;
  Mixer mainMixer{2};
  EffectSlot effectSlot{engine};
  GraphicEqualizer equalizer;
  LevelMeter playMeter{engine};
  Output mainOutput{engine, 200};

  WavePlayer wavePlayer9{engine};
  Mixer mixer9{1};
  Output output9{engine, 100};
  WavePlayer wavePlayer10{engine};
  Mixer mixer10{1};
  Output output10{engine, 100};

  LevelMeter recordMeter{engine};  // declared first: the mixer's worker measures into it
  RecordMixer recordMixer;
  Capture capture{engine};
  VorbisEncoder vorbisEncoder;
  OggRecorder oggRecorder{recordMixer, vorbisEncoder};
  WaveRecorder waveRecorder{recordMixer};
};

}  // namespace platform::audio
