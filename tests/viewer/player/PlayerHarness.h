#pragma once
// The engine over a recording MIDI system and a clock the test sets: the player's window
// writes each report as a line, and the messages sent are read as hex bytes.
#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/RecordingMidi.h"
#include "tests/viewer/playback/SmfBytes.h"
#include "viewer/player/MidiDriver.h"

namespace player_test {

using namespace clefwarden::player;

// Writes every report as a line: "event 0 90 3C 64", "lyric 1 5", "pos 20 20", "end 0 1",
// "tempo 500000", "timer failed", "fire 100 100", "error <text>".
class TRecordingWindow : public TMidiPlayerWindow {
 public:
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }
  // The lines that begin with `prefix`.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : Lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  std::atomic<int32_t> fireAnswer{0};
  std::atomic<int> fireCalls{0};

  void MidiEvent(int32_t Track, const TMidiEvent& Event) override {
    const uint8_t bytes[3] = {Event.Event, Event.Data1, Event.Data2};
    Add("event " + std::to_string(Track) + " " + platform::midi::HexBytes(bytes, 3));
  }
  void GotLyrics(int32_t Track, const TMidiEvent& Event) override {
    Add("lyric " + std::to_string(Track) + " " + Event.Msg.toStdString());
  }
  void PosUpdate(uint32_t TimePos, uint32_t TicksPos) override {
    Add("pos " + std::to_string(TimePos) + " " + std::to_string(TicksPos));
  }
  void EndOfTrack(int32_t Track, bool PlayEnd) override {
    Add("end " + std::to_string(Track) + " " + (PlayEnd ? "1" : "0"));
  }
  void TempoChange(uint32_t Tempo) override { Add("tempo " + std::to_string(Tempo)); }
  void TimerFailed() override { Add("timer failed"); }
  int32_t ArrivedAtFirePos(uint32_t TimePos, uint32_t TicksPos) override {
    ++fireCalls;
    Add("fire " + std::to_string(TimePos) + " " + std::to_string(TicksPos));
    return fireAnswer;
  }
  void OutputFailed(const QString& Text) override { Add("error " + Text.toStdString()); }

 private:
  void Add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// 500 ticks per quarter at the default tempo: one tick is one millisecond.
inline QByteArray MsFile(std::initializer_list<QByteArray> tracks) {
  return smf::File(1, 500, tracks);
}
inline QByteArray Msg(std::initializer_list<int> bytes) {
  return smf::Bytes(bytes);
}

struct Harness {
  std::shared_ptr<platform::midi::RecordingMidiSystem> midi =
      std::make_shared<platform::midi::RecordingMidiSystem>();
  std::unique_ptr<TMidiOutput> out;
  TRecordingWindow window;
  TMidiFile3 file;
  std::unique_ptr<TMidiDriver> driver;
  std::atomic<int64_t> now{1000};

  Harness() {
    midi->AddOut({"Test synth"});
    platform::midi::InstallSystem(midi);
    out = std::make_unique<TMidiOutput>();
    out->SetDeviceID(0);
    out->Open();
    driver = std::make_unique<TMidiDriver>(out.get(), &window);
    driver->SetClock([this] { return now.load(); });
    TChannelState all;
    all.fill(true);
    driver->SetChannelState(all);
  }
  ~Harness() {
    driver.reset();
    out.reset();
    platform::midi::InstallSystem(nullptr);
  }

  // Reads the file, attaches it and sets the position to 0 at the clock's present time.
  bool Load(const QByteArray& bytes) {
    if (!file.ReadFromBytes(bytes, "song.mid")) return false;
    driver->SetMidiFile(&file);
    driver->SetCurrentTime(0);
    midi->ClearSent();
    return true;
  }
  // Runs a pass with the clock `ms` after the start and returns what it sent.
  std::vector<std::string> PassAt(int64_t ms) {
    midi->ClearSent();
    now = start + ms;
    driver->DoOnMidiTimer();
    return Sent();
  }
  std::vector<std::string> Sent() const { return midi->Sent(0); }
  // Delivers the queued reports.
  void Deliver() { QCoreApplication::processEvents(); }

  int64_t start = 1000;
};

}  // namespace player_test
