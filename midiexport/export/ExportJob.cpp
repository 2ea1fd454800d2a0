#include "midiexport/export/ExportJob.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <utility>

namespace midiexport {

namespace {

// A stage's worker runs below normal priority: on a busy machine the step clock and the window
// come first, and a stage only needs to end within its 100 ms tick.
constexpr int kStageNice = 10;

}  // namespace

ExportJob::ExportJob(ExportSong song, const QString& fileName) : stages_(model_, std::move(song)) {
  model_.FormCreate();
  model_.MidiFileName = fileName;
  const ExportSong& s = stages_.Song();
  const song::MelodicTrack& track1 = s.Settings().melodic[1];
  model_.ReadRootKey = [root = midiseq::RootKey{track1.root, s.Root1Text, track1.key}] {
    return root;
  };
}

ExportJob::~ExportJob() {
  if (running_.valid()) running_.wait();
}

bool ExportJob::Busy() const {
  return running_.valid() &&
         running_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void ExportJob::RunGuarded() {
  try {
    stages_.RunStage();
  } catch (const std::exception& e) {
    failure_ = QString::fromLocal8Bit(e.what());
    stages_.Tag = 6;
  } catch (...) {
    failure_ = QStringLiteral("Unknown error.");
    stages_.Tag = 6;
  }
}

void ExportJob::RunStage() {
  if (Busy()) return;
  RunGuarded();
}

void ExportJob::StartStage() {
  if (Busy()) return;
  running_ = std::async(std::launch::async, [this] {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kStageNice);
    RunGuarded();
  });
}

void ExportJob::HandOver(midiseq::MidiFileModel& to) {
  if (running_.valid()) running_.wait();
  midiseq::MidiFileModel& from = model_;
  // The large parts are swapped: what the window showed before stays here, and is freed with
  // the job.
  to.Container = std::move(from.Container);
  to.EventFormat = std::move(from.EventFormat);
  to.EventProfile = std::move(from.EventProfile);
  to.ViewProfile = std::move(from.ViewProfile);
  to.SongVars = std::move(from.SongVars);
  std::swap(to.Chunks, from.Chunks);
  to.SongOpen = from.SongOpen;
  to.Exporting = from.Exporting;
  to.NoteBass = from.NoteBass;
  to.Note2 = from.Note2;
  to.Note3 = from.Note3;
  to.Note4 = from.Note4;
  to.StartDelay = from.StartDelay;
  to.DeltaTick = from.DeltaTick;
  to.OffTicks = from.OffTicks;
  to.OnTicks = from.OnTicks;
  to.DeltaX = from.DeltaX;
  to.CurTrack = from.CurTrack;
  to.NoteNr = from.NoteNr;
  to.NoteNrBass = from.NoteNrBass;
  to.NoteNr2 = from.NoteNr2;
  to.NoteNr3 = from.NoteNr3;
  to.NoteNr4 = from.NoteNr4;
  to.Velocity2 = from.Velocity2;
  to.EmptyDelta = from.EmptyDelta;
  to.CellNot = from.CellNot;
  to.TrackName = std::move(from.TrackName);
  to.MidiFileName = std::move(from.MidiFileName);
  std::swap(to.TrkCh, from.TrkCh);
  std::swap(to.Events, from.Events);
  std::swap(to.Log, from.Log);
  to.StatusBarLbl1 = std::move(from.StatusBarLbl1);
  to.StatusBarLbl2 = std::move(from.StatusBarLbl2);
  to.BtnEditModeText = std::move(from.BtnEditModeText);
  to.Progress = from.Progress;
  to.RefTrackChecks();
  to.ChkButtons();
}

}  // namespace midiexport
