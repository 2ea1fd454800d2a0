#pragma once
// The player over a recording MIDI system and a clock the test sets, with the scripted dialog
// service. Its events are written as lines: "event 0 C0 05", "pos 100 100", "end 0",
// "stop" (the Stop buttons shown pressed), "play end".
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/midi/RecordingMidi.h"
#include "tests/TestSupport.h"
#include "tests/viewer/playback/SmfBytes.h"
#include "ui/ScriptedDialogService.h"
#include "viewer/player/MidiPlayer3.h"

namespace player_test {

using namespace clefwarden::player;
using Lines = std::vector<std::string>;

// Records which devices were tried, in order ("mapper" for the default output).
class TriedMidiSystem : public platform::midi::RecordingMidiSystem {
 public:
  platform::midi::Result OpenOut(unsigned id,
                                 std::unique_ptr<platform::midi::OutPort>& port) override {
    tried.push_back(id == platform::midi::kMidiMapper ? "mapper" : std::to_string(id));
    return RecordingMidiSystem::OpenOut(id, port);
  }
  Lines tried;
};

struct PlayerFixture {
  std::shared_ptr<TriedMidiSystem> midi = std::make_shared<TriedMidiSystem>();
  ui::ScriptedDialogService dialogs;
  QTemporaryDir dir;
  clefwarden::playback::TMidiFile3 file;
  std::unique_ptr<TMidiPlayer3> player;
  std::atomic<int64_t> now{1000};
  Lines events;

  // A player over the devices set up so far.
  void Make() {
    platform::midi::InstallSystem(midi);
    player = std::make_unique<TMidiPlayer3>();
    player->SetClock([this] { return now.load(); });
    player->SetMidiFile(&file);
    player->OnMidiEvent = [this](int32_t track, const TMidiEvent& e) {
      const uint8_t bytes[] = {e.Event, e.Data1};
      events.push_back("event " + std::to_string(track) + " " + platform::midi::HexBytes(bytes, 2));
    };
    player->OnPosUpdate = [this](uint32_t time, uint32_t ticks) {
      events.push_back("pos " + std::to_string(time) + " " + std::to_string(ticks));
    };
    player->OnEndOfTrack = [this](int32_t track) {
      events.push_back("end " + std::to_string(track));
    };
    player->OnPlayEnd = [this](QObject*) { events.push_back("play end"); };
    QObject::connect(player.get(), &TMidiPlayer3::ShowStopPressed,
                     [this] { events.push_back("stop"); });
  }
  ~PlayerFixture() {
    player.reset();
    platform::midi::InstallSystem(nullptr);
  }

  // Writes the file and opens it the way the window does.
  bool Open(const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("song.mid"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return false;
    out.close();
    return player->OpenFile(path);
  }
  Lines Sent() const { return midi->Sent(0); }
  bool Has(const std::string& line) const {
    return std::find(events.begin(), events.end(), line) != events.end();
  }
  bool SentHas(const std::string& line) const {
    const Lines sent = Sent();
    return std::find(sent.begin(), sent.end(), line) != sent.end();
  }
};

// 500 ticks per quarter at the default tempo: one tick is one millisecond. Track 0 is an empty
// conductor track, track 1 holds the events.
inline QByteArray MsSong(const smf::Events& events) {
  return smf::File(1, 500, {smf::Track({{0, smf::EndOfTrack()}}), smf::Track(events)});
}
inline QByteArray Msg(std::initializer_list<int> bytes) {
  return smf::Bytes(bytes);
}

}  // namespace player_test
