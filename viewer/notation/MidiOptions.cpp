/*
 * Derives a sheet's starting options from an opened file. The per-track lists are filled in one
 * pass over the note tracks, so an index means the same track in each of them. The time pointer
 * refers into the file object itself.
 */
#include "viewer/notation/MidiOptions.h"

#include <QFileInfo>

#include "viewer/notation/InstList.h"
#include "viewer/notation/MidiFile.h"

namespace clefwarden {

namespace {

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace

TMidiOptions::TMidiOptions(const TMidiFile& midifile)
    : filename(midifile.FileName()),
      title(QFileInfo(midifile.FileName()).fileName()),
      scrollVert(true),
      twoStaffs(midifile.Tracks().size() == 1),
      showLyrics(true),
      key(-1),
      time(midifile.Time() ? &*midifile.Time() : nullptr),
      combineInterval(40),
      shadeColor(Argb(255, 210, 205, 220)),
      shade2Color(Argb(255, 80, 100, 250)),
      useDefaultInstruments(true) {
  for (const TMidiTrack& track : midifile.Tracks()) {
    // Percussion tracks start hidden.
    tracks.push_back(track.Instrument() != kPercussionInstrument);
    mute.push_back(false);
    instruments.push_back(track.Instrument());
    channels.push_back(track.Notes().empty() ? 0 : track.Notes().front().Channel);
  }
  // A file that was not read whole has no time signature; it is not to be shown.
  if (time) {
    tempo = time->Tempo();
    // Whole division gives the zero-based measure where the last note starts: 4000 pulses at 1920
    // per measure give 2.
    playMeasuresInLoopEnd = midifile.EndTime() / time->Measure();
  }
}

}  // namespace clefwarden
