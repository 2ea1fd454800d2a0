#pragma once
// Display options of a file whose note tracks use the given channels and instruments.
#include <vector>

#include "viewer/notation/MidiOptions.h"

namespace instruments_test {

struct Track {
  int channel;     // 0..15
  int instrument;  // 0..127, 128 percussion
};

inline clefwarden::TMidiOptions Options(const std::vector<Track>& tracks) {
  clefwarden::TMidiOptions options;
  for (const Track& t : tracks) {
    options.tracks.push_back(true);
    options.channels.push_back(t.channel);
    options.instruments.push_back(t.instrument);
  }
  return options;
}

}  // namespace instruments_test
