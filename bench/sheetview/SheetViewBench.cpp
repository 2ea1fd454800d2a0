// Painting the sheet panel over a large score (10,000 notes over 8 tracks) at the main window's
// width, zoom 1.3: what one line and one page of scrolling uncover, and the repaint after a
// zoom change. Reported in ms per paint with the panel's image memory; the targets are under
// 16 ms for a scroll, under 100 ms for a zoom change and under 64 MB of image memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <cstdio>
#include <memory>

#include "bench/layout/LargeScore.h"
#include "viewer/sheetview/MusicNotesPanel.h"

namespace {

using namespace clefwarden;

constexpr int kMainWindowWidth = 1084;

// One panel for all cases, in a window of its own on the offscreen platform.
struct TBenchSheet {
  TBenchSheet() : file(bench_scores::LargeScore(), QStringLiteral("large.mid")), options(file) {
    window.resize(1200, 800);
    panel = new TMusicNotesPanel(&window);
    panel->resize(kMainWindowWidth, PanelStartHeight);
    window.show();
    panel->Notes().BuildScoreSheet(&file, &options);
  }
  QScrollBar* Bar() const { return panel->ScrollBox()->verticalScrollBar(); }
  double ImageMegabytes() const {
    return double(panel->SheetImage()->HeldBytes() + panel->TitleImage()->Image().sizeInBytes()) /
           (1024.0 * 1024.0);
  }

  TMidiFile file;
  TMidiOptions options;
  QWidget window;
  TMusicNotesPanel* panel = nullptr;
};

TBenchSheet* sheet = nullptr;

void Report(benchmark::State& state) {
  state.counters["image MB"] = sheet->ImageMegabytes();
  state.counters["sheet px"] = sheet->panel->SheetImage()->height();
  state.counters["zoom"] = sheet->panel->Zoom();
}

// Each step paints the rows it brings into the held window; back at the top when the end is
// reached.
void Scroll(benchmark::State& state, QAbstractSlider::SliderAction action) {
  if (sheet->panel->Zoom() != 1.3) sheet->panel->resize(kMainWindowWidth, PanelStartHeight);
  QScrollBar* bar = sheet->Bar();
  bar->setValue(0);
  for (auto _ : state) {
    if (bar->value() >= bar->maximum()) {
      state.PauseTiming();
      bar->setValue(0);
      state.ResumeTiming();
    }
    bar->triggerAction(action);
  }
  Report(state);
}

void BM_ScrollOneLine(benchmark::State& state) {
  Scroll(state, QAbstractSlider::SliderSingleStepAdd);
}
BENCHMARK(BM_ScrollOneLine)->Unit(benchmark::kMillisecond);

void BM_ScrollOnePage(benchmark::State& state) {
  Scroll(state, QAbstractSlider::SliderPageStepAdd);
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

// Between the main window's width and a wider one: the title and the rows in view are painted
// at the new zoom each time.
void BM_RepaintAfterZoomChange(benchmark::State& state) {
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    sheet->panel->resize(wide ? kMainWindowWidth + 80 : kMainWindowWidth, PanelStartHeight);
  }
  Report(state);
}
BENCHMARK(BM_RepaintAfterZoomChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  auto bench = std::make_unique<TBenchSheet>();
  if (!bench->file.Valid() || !bench->panel->Notes().HasLayout()) {
    std::fprintf(stderr, "the generated score was not laid out\n");
    return 1;
  }
  sheet = bench.get();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sheet = nullptr;
  return 0;
}
