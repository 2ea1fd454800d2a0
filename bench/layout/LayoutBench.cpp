// Laying out a large score: 10,000 notes over 8 tracks (melodies of sixteenths to halves,
// chords, lyrics on the first track), as the sheet does after a file is opened or an option
// changed. Reported in ms per build, with the staffs it makes; the target is under 150 ms.
// Also the first track alone laid out again after a syllable is confirmed while its lyrics are
// edited, in ms per syllable.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdint>
#include <vector>

#include "bench/layout/LargeScore.h"
#include "ui/Application.h"
#include "viewer/layout/MusicNotes.h"

namespace {

using namespace clefwarden;

void BM_BuildScoreSheet(benchmark::State& state) {
  const std::vector<uint8_t> bytes = bench_scores::LargeScore();
  TMidiFile file(bytes, QStringLiteral("large.mid"));
  if (!file.Valid()) {
    state.SkipWithError("the generated score was not read");
    return;
  }
  TMidiOptions options(file);
  TMusicNotes sheet;
  for (auto _ : state) {
    sheet.BuildScoreSheet(&file, &options);
    benchmark::DoNotOptimize(sheet.Staffs().data());
  }
  size_t notes = 0;
  for (const TMidiTrack& track : sheet.Tracks()) notes += track.Notes().size();
  state.counters["notes"] = double(notes);
  state.counters["staffs"] = double(sheet.Staffs().size());
  state.counters["rows"] = double(sheet.StaffVertRanges().size());
}
BENCHMARK(BM_BuildScoreSheet)->Unit(benchmark::kMillisecond);

// One syllable confirmed while the lyrics of the first track are edited: the sheet of that track
// alone is laid out again with the new lyric, as the user waits for the next note's dialog.
void BM_LayOutAgainAfterASyllable(benchmark::State& state) {
  const std::vector<uint8_t> bytes = bench_scores::LargeScore();
  TMidiFile file(bytes, QStringLiteral("large.mid"));
  if (!file.Valid() || file.Tracks().empty() || file.Tracks()[0].Notes().empty()) {
    state.SkipWithError("the generated score was not read");
    return;
  }
  TMidiOptions options(file);
  for (size_t i = 0; i < options.tracks.size(); ++i) options.tracks[i] = i == 0;
  options.isLyricsEditing = true;
  TMusicNotes sheet;
  sheet.BuildScoreSheet(&file, &options);
  const std::vector<TMidiNote>& notes = file.Tracks()[0].Notes();
  size_t n = 0;
  for (auto _ : state) {
    file.SaveALyricEvent(0, notes[n % notes.size()].StartTime, n % 2 ? "KLEEEEEE" : "la");
    ++n;
    sheet.RebuildKeepingEdits(&options);
    benchmark::DoNotOptimize(sheet.Staffs().data());
  }
  state.counters["notes"] = double(notes.size());
  state.counters["staffs"] = double(sheet.Staffs().size());
}
BENCHMARK(BM_LayOutAgainAfterASyllable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ui::TApplication app(argc, argv);  // the program's own, as it runs
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
