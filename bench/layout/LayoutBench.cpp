// Laying out a large score: 10,000 notes over 8 tracks (melodies of sixteenths to halves,
// chords, lyrics on the first track), as the sheet does after a file is opened or an option
// changed. Reported in ms per build, with the staffs it makes; the target is under 150 ms.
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
