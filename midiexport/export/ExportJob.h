#pragma once
// One export whose stages run away from the GUI thread, so that a song playing meanwhile keeps
// its step clock: each stage runs on a worker thread over the snapshot and fills a sequence of
// the job's own, and when the last stage has run the finished sequence, with its log, track
// list and event list, replaces the tool window's sequence in one step.
//
// The driver starts one stage at a time and asks Busy before it reads Tag or starts the next;
// while a stage runs, nothing but Busy may be called. Destroying the job waits for a running
// stage. The job itself belongs to one thread (the GUI thread).
#include <QString>
#include <future>

#include "midiexport/export/ExportStages.h"
#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiexport {

class ExportJob {
 public:
  ExportJob(ExportSong song, const QString& fileName);
  ~ExportJob();
  ExportJob(const ExportJob&) = delete;
  ExportJob& operator=(const ExportJob&) = delete;

  bool Busy() const;
  // The next stage to run: 6 once the file has been written.
  int Tag() const { return stages_.Tag; }
  void SetTag(int tag) { stages_.Tag = tag; }
  // Runs the stage that Tag names on this thread, or on a worker thread.
  void RunStage();
  void StartStage();
  // The last stage wrote the file; the reason it did not, when a stage failed.
  bool Saved() const { return stages_.Saved; }
  const QString& Failure() const { return failure_; }

  // Moves the finished sequence and what the tool window shows of it into `to`; the window's
  // clipboard, find request and own hooks stay. Its old sequence, track list, event list and log
  // come into this job in exchange: freeing them is a large part of the hand-over's cost, and
  // whoever destroys the job may do that away from the GUI thread.
  void HandOver(midiseq::MidiFileModel& to);
  const midiseq::MidiFileModel& Model() const { return model_; }

 private:
  void RunGuarded();

  midiseq::MidiFileModel model_;
  ExportStages stages_;
  QString failure_;
  std::future<void> running_;
};

}  // namespace midiexport
