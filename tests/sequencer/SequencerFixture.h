#pragma once
// The main window with a recording MIDI output that stamps every message with its time, and
// a stopped song of one slot playing box 1.
#include <gtest/gtest.h>

#include <QComboBox>
#include <chrono>
#include <mutex>
#include <vector>

#include "app/MainBlock.h"
#include "sequencer/SeqTimer.h"
#include "shell/UnitMain.h"
#include "shell/UnitStart.h"
#include "shell/midi/UnitMIDI.h"
#include "song/NoteCells.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

using Bytes = std::vector<uint8_t>;
using SteadyClock = std::chrono::steady_clock;

class StampingOut : public TXKMIDIOut {
 public:
  QString GetName() override { return QStringLiteral("recorder"); }
  std::vector<Bytes> Sent() {
    std::lock_guard lock(m);
    return sent;
  }
  std::vector<SteadyClock::time_point> Times() {
    std::lock_guard lock(m);
    return times;
  }
  void Clear() {
    std::lock_guard lock(m);
    sent.clear();
    times.clear();
  }

 protected:
  void SendBytes(std::span<const uint8_t> data) override {
    std::lock_guard lock(m);
    sent.emplace_back(data.begin(), data.end());
    times.push_back(SteadyClock::now());
  }

 private:
  std::mutex m;
  std::vector<Bytes> sent;
  std::vector<SteadyClock::time_point> times;
};

class SequencerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FormMain) CreateZentrilloWindows();
    // The splash would run the start-up in the middle of a test and restart the step clock.
    FormStart->TimerStart->SetEnabled(false);
  }
  void SetUp() override {
    f = FormMain;
    out = std::make_shared<StampingOut>();
    f->FMidiOut.store(out);
    f->ClearAllCells();
    f->ResetPlayPosition();
    for (int k = 1; k <= 60; ++k) f->Song.Slot[k].Box = 0;
    f->Song.Slot[1].Box = 1;
    f->Song.Settings.repeat = 0;
    f->UpdateSongLength();
    for (int t = 1; t <= 4; ++t) f->Chord[t] = false;
    for (int t = 1; t <= 12; ++t) f->TrVol[t] = 100;
    f->Tr3AltChord = false;
  }
  void TearDown() override {
    f->ResetPlayPosition();
    f->FMidiOut.store(nullptr);
  }
  // A note cell of tracks 1 to 4.
  void Note(int track, int box, int step, int32_t note, uint8_t key = 0,
            uint32_t color = song::kLime) {
    const int n = song::MainCellNr(track, box, step);
    f->Song.Cells.SetNoteNumber(n, note);
    f->Song.Cells.SetKey(n, key);
    f->Song.Cells.SetColor(n, color);
  }
  void Paint(int cell, uint32_t color) { f->Song.Cells.SetColor(cell, color); }
  // Runs ticks on this thread, as the step clock's queued work does.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) f->SequencerTick();
  }

  TFormMain* f = nullptr;
  std::shared_ptr<StampingOut> out;
  ui::ScriptedDialogService dialogs;
};
