#pragma once
// A song snapshot built cell by cell, the stages run over it into a model of their own, and
// the tracks as the Standard MIDI writer encodes them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>
#include <string>
#include <vector>

#include "midiexport/export/ExportStages.h"
#include "midiexport/sequence/model/MidiFileModel.h"
#include "song/NoteCells.h"
#include "tests/midiexport/MidiBytes.h"

namespace export_test {

using midiexport::ExportSong;
using midiexport::ExportStages;
using midiseq_test::Hex;
using midiseq_test::ToHex;

// The end of a track, with no delay.
inline const QByteArray kEnd = Hex("00 FF 2F 00");

// One slot playing box 1 at 120 beats per minute (a step is exactly 48 ticks), no repeat,
// every instrument at index 0, velocity 126, pan 63.
inline ExportSong OneBoxSong() {
  ExportSong s;
  s.Copyright = QStringLiteral("Zentrillo");
  s.Song.Settings.tempo = 120;
  s.Song.Slot[1].Box = 1;
  for (int t = 1; t <= 4; ++t) s.InstrumentText[t] = QStringLiteral("1 Acoustic Grand Piano");
  return s;
}

// A note cell of tracks 1 to 4.
inline void Note(ExportSong& s, int track, int box, int step, int32_t note, uint8_t key = 0,
                 uint32_t color = song::kLime) {
  const int n = song::MainCellNr(track, box, step);
  s.Song.Cells.SetNote(n, note);
  s.Song.Cells.SetKey(n, key);
  s.Song.Cells.SetColor(n, color);
}

inline void Rest(ExportSong& s, int track, int box, int step) {
  s.Song.Cells.SetColor(song::MainCellNr(track, box, step), song::kSkyBlue);
}

inline void Hit(ExportSong& s, int track, int box, int step, bool offBeat = false) {
  const int n =
      offBeat ? song::OffBeatCellNr(track, box, step) : song::MainCellNr(track, box, step);
  s.Song.Cells.SetColor(n, offBeat ? song::kFuchsia : song::kAqua);
}

struct Export {
  explicit Export(ExportSong song) : stages(model, std::move(song)) { model.FormCreate(); }

  // Runs the stages up to and including `last`.
  void RunTo(int last) {
    while (stages.Tag <= last && stages.Tag <= 5) stages.RunStage();
  }
  QByteArray TrackBytes(int t) {
    QByteArray f;
    model.WriteTrackData(f, model.Chunks.at(size_t(t)));
    return f;
  }
  // The track's bytes after its eight head events (the 5D 00 of chorus ending the head).
  QByteArray NoteBytes(int t) {
    const QByteArray all = TrackBytes(t);
    const qsizetype head = all.indexOf(QByteArray::fromHex("5D00")) + 2;
    return all.mid(head);
  }
  // The keys of the note-ons (or note-offs) of track t in their order.
  std::vector<int> Keys(int t, bool on) {
    std::vector<int> keys;
    for (const midiseq::Command& e : model.Chunks.at(size_t(t)).Data)
      if ((e.Status & 0xF0) == (on ? 0x90 : 0x80)) keys.push_back(e.BParm1);
    return keys;
  }
  std::vector<uint64_t> NoteDelays(int t) {
    std::vector<uint64_t> d;
    for (const midiseq::Command& e : model.Chunks.at(size_t(t)).Data)
      if ((e.Status & 0xE0) == 0x80) d.push_back(e.Ticks);
    return d;
  }

  midiseq::MidiFileModel model;
  ExportStages stages;
};

}  // namespace export_test
