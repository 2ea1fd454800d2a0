/*
 * Connects the member stages by address, so each playback stage pulls from the one before it and
 * the wiring holds only while this object lives.
 */
#include "platform/audio/AudioChain.h"

namespace platform::audio {

AudioChain::AudioChain(std::shared_ptr<DeviceBackend> backend, bool renderThread)
    : engine(std::move(backend), renderThread) {
  fileSwitch.SetInput(&filePlayer);
  oggDecoder.SetInput(&oggPlayer);
  oggSwitch.SetInput(&oggDecoder);
  mainMixer.SetInput(0, &fileSwitch);
  mainMixer.SetInput(1, &oggSwitch);
  effectSlot.SetInput(&mainMixer);
  equalizer.SetInput(&effectSlot);
  playMeter.SetInput(&equalizer);
  mainOutput.SetInput(&playMeter);

  mixer9.SetInput(0, &wavePlayer9);
  output9.SetInput(&mixer9);
  wavePlayer9.SetOutputToFlush(&output9);
  mixer10.SetInput(0, &wavePlayer10);
  output10.SetInput(&mixer10);
  wavePlayer10.SetOutputToFlush(&output10);

  // Recording runs the other way: the capture pushes blocks from its device callback, so it is
  // given its destination.
  capture.SetOutput(&recordMixer);
  recordMixer.SetMeter(&recordMeter);
}

}  // namespace platform::audio
