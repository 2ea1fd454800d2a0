#pragma once
// What the song sets apart from its notes and its arrangement: each track's settings, the
// tempo, the repeat count and delay, and the channel mix. The values are kept as the project
// file's lines hold them: a slider's value already rounded, a list's selected index (-1 for
// none), a button's state as a flag. The defaults are those of a blank song right after start-up.
//
// The main window's song keeps all of it: the controls write what the user sets here and show
// what is here; the project writer, the export and the undo snapshots read it from here. Where a
// timer thread plays from a value (a track's velocity, a chord setting), the window keeps a copy
// of its own for it, written with the song's.
#include <cstdint>

#include "platform/core/Indexed.h"

namespace song {

using platform::Indexed;

struct MelodicTrack {
  bool solo = false;
  bool mute = false;
  int32_t root = 36;  // index of the root list, "C0" .. "C8"
  int32_t key = 0;    // 0 major, 1 minor
  int32_t chord = 0;  // 0 off, 1 chord, 2 seventh chord
  int64_t density = 40;
  int64_t width = 17;
  bool operator==(const MelodicTrack&) const = default;
};

struct DrumTrack {
  bool solo = false;
  bool mute = false;
  int32_t sound = 0;  // index of the percussion list: key 27 + index
  int64_t sequence = 1;
  int64_t density = -20;
  bool operator==(const DrumTrack&) const = default;
};

struct TSettings {
  TSettings();

  double tempo = 130;  // beats per minute, 40 to 220 in steps of 0.5
  int32_t repeat = 0;  // passes of the song; 0 (or below) plays until stopped
  int32_t delay = 1;

  Indexed<MelodicTrack, 1, 4> melodic;
  Indexed<DrumTrack, 5, 12> drum;

  // The channel mix. The programs as the project keeps them: with channel select on, channels
  // 1 to 4 hold the programs kept aside and the others 0. In either mode the programs of
  // channels 1 to 4 are the instruments of tracks 1 to 4 (Instrument). A track's velocity is what
  // its notes play at: its volume bar while it sounds, 0 while it is muted or soloed away.
  Indexed<uint8_t, 1, 16> programs;
  Indexed<uint8_t, 1, 4> trackVelocity;  // the velocity of tracks 1 to 4 (channels 1 to 4)
  int16_t ch10Volume = 126;
  Indexed<int16_t, 1, 4> pan;
  int16_t ch10Pan = 63;
  Indexed<int16_t, 1, 4> modulation;
  int16_t ch10Modulation = 0;
  Indexed<int64_t, 1, 12> trackVolume;  // the tracks' volume bars

  // The General MIDI program that melodic track 1 to 4 plays with.
  uint8_t Instrument(int track) const { return programs[track]; }

  // Solo and mute of track 1 to 12.
  bool& TrackSolo(int track) { return track <= 4 ? melodic[track].solo : drum[track].solo; }
  bool TrackSolo(int track) const { return track <= 4 ? melodic[track].solo : drum[track].solo; }
  bool& TrackMute(int track) { return track <= 4 ? melodic[track].mute : drum[track].mute; }
  bool TrackMute(int track) const { return track <= 4 ? melodic[track].mute : drum[track].mute; }

  // The pan and the modulation of one of the song's channels: 1 to 4 (tracks 1 to 4) or 10.
  int16_t& ChannelPan(int channel) { return channel == 10 ? ch10Pan : pan[channel]; }
  int16_t ChannelPan(int channel) const { return channel == 10 ? ch10Pan : pan[channel]; }
  int16_t& ChannelModulation(int channel) {
    return channel == 10 ? ch10Modulation : modulation[channel];
  }
  int16_t ChannelModulation(int channel) const {
    return channel == 10 ? ch10Modulation : modulation[channel];
  }

  bool operator==(const TSettings&) const = default;
};

}  // namespace song
