// What the user feels of the grid: drawing all of it, and a click on one cell (its toggle, the
// used scan over the grid and the repaint, which covers that cell alone).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "grid/GridPanel.h"
#include "shell/UnitMain.h"
#include "song/NoteCells.h"
#include "ui/Application.h"

namespace {

TFormMain* form = nullptr;
int paintCount = 0;

// Runs the event loop until the panel has painted again, at most 100 rounds.
void WaitForPaint() {
  const int before = paintCount;
  for (int i = 0; i < 100 && paintCount == before; ++i) QCoreApplication::processEvents();
}

class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paintCount;
    return false;
  }
};

void BM_PaintWholeGrid(benchmark::State& state) {
  TGridPanel* panel = form->GridPanel;
  for (auto _ : state) panel->repaint();
  state.counters["cells_painted"] = panel->LastPaintedCells();
}
BENCHMARK(BM_PaintWholeGrid)->Unit(benchmark::kMicrosecond);

void BM_ToggleOneCell(benchmark::State& state) {
  TGridPanel* panel = form->GridPanel;
  const int cell = song::MainCellNr(6, 4, 9);
  double painted = 0;
  for (auto _ : state) {
    form->CellNr = cell;
    form->ToggleCell();
    WaitForPaint();
    painted += panel->LastPaintedCells();
  }
  state.counters["cells_painted"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ToggleOneCell)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ui::TApplication app(argc, argv);  // the program's own, as it runs
  auto owner = std::make_unique<TFormMain>();
  form = owner.get();
  // The panel alone, shown as its own window, so that the measurement sees only its painting.
  TGridPanel* panel = form->GridPanel;
  panel->setParent(nullptr);
  PaintCounter counter;
  panel->installEventFilter(&counter);
  panel->show();
  WaitForPaint();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete panel;
  form->GridPanel = nullptr;
  return 0;
}
