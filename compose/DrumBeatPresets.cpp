// The beat library's seven lists above the drum tracks and their handler: a pattern loads its
// preset file into the drum side of the song, a list's title clears the drum tracks.
//
// A pattern is loaded in steps on the GUI thread's timers, never by a blocking wait: the step
// clock is halted first, and only once a step already under way has ended are the notes
// switched off and, a little later, the preset loaded. The file is read and checked before
// anything stops, so a missing or broken preset changes nothing but the message it gives.
#include <QDir>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTimer>

#include "compose/TrackHelpers.h"
#include "compose/generators/DrumBeatList.h"
#include "grid/GridGeometry.h"
#include "project/ProjectLoad.h"
#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/Events.h"
#include "ui/SpeedButton.h"

namespace gen = compose::generators;

namespace {

constexpr int kListWidth = 132;

// The pauses of a load: more than one clock interval + 50 ms after the halt, then more than
// 50 ms before the preset is read.
constexpr int kSettleMs = 50;

}  // namespace

void TFormMain::CreateDrumBeatControls() {
  if (Panel5_12Btns || !PanelSeq) return;
  Panel5_12Btns = new QWidget(PanelSeq);
  Panel5_12Btns->setObjectName(QStringLiteral("Panel5_12Btns"));
  Panel5_12Btns->setGeometry(grid::ButtonRowRect(5));
  auto* row = new QHBoxLayout(Panel5_12Btns);
  row->setContentsMargins(grid::kHidePanelWidth, 0, 0, 0);
  row->setSpacing(2);
  for (int k = 1; k <= gen::kDrumBeatLists; ++k) {
    PanelBeatsLib[k] = new QWidget(Panel5_12Btns);
    PanelBeatsLib[k]->setObjectName(QStringLiteral("PanelBeatsLib%1").arg(k));
    PanelBeatsLib[k]->setFixedSize(kListWidth, grid::kButtonRowHeight);
    auto* box = new ui::TComboBox(PanelBeatsLib[k], QStringLiteral("CBoxDrumBeat%1").arg(k));
    box->setGeometry(0, 0, kListWidth, grid::kButtonRowHeight);
    const gen::DrumBeatStyle& style = gen::DrumBeatStyleOf(k);
    QStringList items{QString::fromUtf8(style.title.data(), qsizetype(style.title.size()))};
    for (const gen::DrumBeatItem& item : style.items)
      items << QString::fromUtf8(item.text.data(), qsizetype(item.text.size()));
    box->AddItems(items);
    box->SetItemIndex(0);
    box->setToolTip(QStringLiteral("Beat library"));
    box->AcceptsWheel = false;  // the wheel never loads a pattern
    box->setFocusPolicy(Qt::NoFocus);
    box->Tag = k;
    box->OnChange = [this](QObject* s) { CBoxDrumBeat1Change(s); };
    CBoxDrumBeat[k] = box;
    DrumBeatShown[k] = 0;
    row->addWidget(PanelBeatsLib[k]);
  }
  row->addStretch(1);
  Panel5_12Btns->raise();
  Panel5_12Btns->show();
}

QString TFormMain::DrumBeatFolder() const {
  return sBeatDir.isEmpty() ? QDir(sAppDir).filePath(QStringLiteral("data")) : sBeatDir;
}

QString TFormMain::DrumBeatPath(int list, int item) const {
  const std::string file = gen::DrumBeatFile(list, item);
  if (file.empty()) return {};
  return QDir(DrumBeatFolder()).filePath(QString::fromStdString(file));
}

void TFormMain::ResetDrumBeats() {
  for (int k = 1; k <= gen::kDrumBeatLists; ++k)
    if (CBoxDrumBeat[k]) CBoxDrumBeat[k]->SetItemIndex(0);
}

void TFormMain::WhenDrumBeatLoaded(std::function<void()> next) {
  if (DrumBeatPending)
    QueueAfterDrumBeat(std::move(next));
  else
    next();
}

void TFormMain::QueueAfterDrumBeat(std::function<void()> next) {
  std::function<void()> before = std::move(AfterDrumBeat);
  AfterDrumBeat = [before = std::move(before), next = std::move(next)] {
    if (before) before();
    next();
  };
}

void TFormMain::CBoxDrumBeat1Change(QObject* Sender) {
  const int k = compose::SenderTag(Sender);
  if (k < 1 || k > gen::kDrumBeatLists || !CBoxDrumBeat[k]) return;
  const int item = CBoxDrumBeat[k]->ItemIndex();
  const int shownBefore = DrumBeatShown[k];
  DrumBeatShown[k] = item;
  if (item <= 0) {
    // The title: a pattern of this list still waiting to load is dropped, the drums cleared.
    if (DrumBeatPending && DrumBeatPendingList == k) EndDrumBeatLoad(true);
    for (int t = 5; t <= 12; ++t)
      if (SpBtnReset[t]) SpBtnReset1Click(SpBtnReset[t]);
    return;
  }

  // The file first: a preset that would not load leaves everything as it was, the list too.
  const QString path = DrumBeatPath(k, item);
  sNewProjName = path;
  WillOpenProj = true;
  LoadBeat = true;
  if (!project::CheckProjectToOpen(*this)) {
    WillOpenProj = LoadBeat = false;
    DrumBeatShown[k] = shownBefore;
    const QSignalBlocker quiet(CBoxDrumBeat[k]);
    CBoxDrumBeat[k]->setCurrentIndex(shownBefore);
    if (!DrumBeatPending) RunAfterDrumBeat();
    return;
  }
  WillOpenProj = LoadBeat = false;  // set again right before the load

  // Playing comes to rest: with timed lyrics the song stops, else only the step clock halts.
  const int run = ++DrumBeatRun;
  DrumBeatPending = true;
  DrumBeatPendingList = k;
  auto load = [this, run, k, path] {
    if (run != DrumBeatRun) return;
    QTimer::singleShot(kSettleMs + 1, this, [this, run, k, path] {
      if (run == DrumBeatRun) LoadDrumBeat(k, path);
    });
  };
  if (PlayAKar) {
    SpBtnStopClick(SpBtnStop);
    load();
    return;
  }
  SeqStop = true;
  Lnr = 0;
  TimerBPM->SetEnabled(false);
  HaltedForBeat = true;
  QTimer::singleShot(TimerBPM->Interval() + kSettleMs + 1, this, [this, run, load] {
    if (run != DrumBeatRun) return;
    ui::Guard([this] { StopAllSound(); });
    load();
  });
}

void TFormMain::LoadDrumBeat(int list, const QString& path) {
  DrumBeatPending = false;
  // However the load ends, the flags are put back and a halted clock runs again; what waited
  // for the pattern runs after that, also when the load failed.
  ui::Guard([&] {
    try {
      if (!WillCloseApp) {
        for (int j = 1; j <= gen::kDrumBeatLists; ++j)
          if (j != list && CBoxDrumBeat[j]) CBoxDrumBeat[j]->SetItemIndex(0);
        sOpenedProj = sProjName;
        sNewProjName = path;
        WillOpenProj = true;
        LoadBeat = true;
        LoadProjFile();
      }
    } catch (...) {
      WillOpenProj = LoadBeat = SeqStop = false;
      RestartAfterDrumBeat();
      throw;
    }
    WillOpenProj = LoadBeat = SeqStop = false;
    RestartAfterDrumBeat();
  });
  if (!WillCloseApp) ui::Guard([this] { RunAfterDrumBeat(); });
}

void TFormMain::EndDrumBeatLoad(bool dropped) {
  ++DrumBeatRun;
  DrumBeatPending = false;
  SeqStop = false;
  if (dropped) RestartAfterDrumBeat();
  RunAfterDrumBeat();
}

void TFormMain::RestartAfterDrumBeat() {
  if (!HaltedForBeat) return;
  HaltedForBeat = false;
  if (WillCloseApp || !SpBtnPlay || !SpBtnPlay->IsPressed() || TimerBPM->Enabled()) return;
  // From the first slot, as a loaded preset starts.
  Lnr = 0;
  CellCount = 0;
  PlayedBox = 1;
  TimerBPM->Tag = 0;
  StartStepClock();
}

void TFormMain::RunAfterDrumBeat() {
  std::function<void()> next = std::move(AfterDrumBeat);
  AfterDrumBeat = nullptr;
  if (next) next();
}
