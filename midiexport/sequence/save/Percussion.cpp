/*
 * Rewrites a channel event in place: its channel's offset from the first percussion channel picks
 * the voice, the voice and the old key pick the drum key, and the status moves to channel 9.
 */
#include "midiexport/sequence/save/Percussion.h"

namespace midiseq {

namespace {

// The order is the channel order, because MapVoices casts the channel offset to this type.
enum class Voice { BassDrum, Snare, TomTom, Cymbal, HiHat };

uint8_t DrumKey(Voice voice, uint8_t key) {
  switch (voice) {
    case Voice::BassDrum:
      return key > 36 ? 36 : 35;
    case Voice::Snare:
      return key > 40 ? 40 : 38;
    case Voice::TomTom:
      if (key < 39) return 41;
      if (key > 42) return 50;
      return key == 39 ? 43 : key == 40 ? 45 : key == 41 ? 47 : 48;
    case Voice::Cymbal:
      if (key <= 50) return 49;
      return key <= 65 ? 57 : 55;
    case Voice::HiHat:
      return key > 44 ? 44 : 42;
  }
  return key;
}

// `firstChannel` carries the bass drum; the other voices follow on the next four channels.
void MapVoices(Command& cmd, uint8_t firstChannel) {
  if (cmd.Status < 0x80 || cmd.Status >= 0xF0) return;
  const uint8_t channel = cmd.Status & 0x0F;
  if (channel < firstChannel || channel > firstChannel + 4) return;
  const uint8_t kind = cmd.Status & 0xF0;
  if (kind <= 0xA0) cmd.BParm1 = DrumKey(static_cast<Voice>(channel - firstChannel), cmd.BParm1);
  cmd.Status = uint8_t(kind | 9);
}

}  // namespace

// Run it once per event: channel 9 lies within 6 to 10, so a bass drum already moved with key 36
// would come back as cymbal key 49.
void MapPercussion(Command& Cmd) {
  MapVoices(Cmd, 6);
}

void MapPercussionCMF(Command& Cmd) {
  MapVoices(Cmd, 11);
}

}  // namespace midiseq
