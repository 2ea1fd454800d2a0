// "Optimize song size": drops events that change nothing and status bytes the writer can leave
// out. Every pass walks the tracks in order as one stream per channel, so a value set in one
// track makes the same value redundant in a later track on that channel.
#include <algorithm>
#include <array>
#include <optional>

#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

namespace {

// Data entry and the parameter numbers it applies to: a repeat is a new entry, never redundant.
bool IsParameterController(uint8_t controller) {
  return controller == 6 || controller == 38 || (controller >= 96 && controller <= 101);
}

uint8_t Kind(const Command& e) {
  return e.Status & 0xF0;
}

}  // namespace

void MidiFileModel::MOptimizeClick(QObject*) {
  std::array<std::vector<uint8_t>, 16> sounding;
  std::array<std::array<std::optional<uint8_t>, 128>, 16> controllers{};
  std::array<std::optional<uint8_t>, 16> programs{};
  std::array<std::optional<int64_t>, 16> bends{};

  // Runs `redundant` on every event of every track; an event it calls redundant is removed
  // with its delay handed on, and the event that moves into its place is looked at next.
  auto pass = [this](const QString& title, auto redundant) {
    AddLog(title);
    uint64_t removed = 0;
    for (int t = 0; t < int(Chunks.size()); ++t) {
      for (size_t i = 0; i < Chunks[size_t(t)].Data.size();) {
        if (redundant(Chunks[size_t(t)].Data[i])) {
          DelEvent(t, int(i), true);
          ++removed;
        } else {
          ++i;
        }
      }
    }
    AddLog(QStringLiteral("[+] Deleted %1 events.").arg(removed));
  };

  pass(QStringLiteral("[*] Optimizing note off events..."), [&](const Command& e) {
    std::vector<uint8_t>& keys = sounding[e.Status & 0x0F];
    const auto key = std::find(keys.begin(), keys.end(), e.BParm1);
    if (Kind(e) == 0x80 || (Kind(e) == 0x90 && e.BParm2 == 0)) {
      if (key == keys.end()) return true;
      keys.erase(key);
    } else if (Kind(e) == 0x90 && key == keys.end()) {
      keys.push_back(e.BParm1);
    }
    return false;
  });
  pass(QStringLiteral("[*] Optimizing control change events..."), [&](const Command& e) {
    if (Kind(e) != 0xB0) return false;
    std::optional<uint8_t>& last = controllers[e.Status & 0x0F][e.BParm1 & 0x7F];
    if (last == e.BParm2 && !IsParameterController(e.BParm1)) return true;
    last = e.BParm2;
    return false;
  });
  pass(QStringLiteral("[*] Optimizing program change events..."), [&](const Command& e) {
    if (Kind(e) != 0xC0) return false;
    std::optional<uint8_t>& last = programs[e.Status & 0x0F];
    if (last == e.BParm1) return true;
    last = e.BParm1;
    return false;
  });
  pass(QStringLiteral("[*] Optimizing pitch bends..."), [&](const Command& e) {
    if (Kind(e) != 0xE0) return false;
    std::optional<int64_t>& last = bends[e.Status & 0x0F];
    if (last == e.Value) return true;
    last = e.Value;
    return false;
  });

  AddLog(QStringLiteral("[*] Optimizing status bytes..."));
  uint64_t flagged = 0;
  for (Chunk& track : Chunks) {
    for (size_t i = 1; i < track.Data.size(); ++i) {
      Command& e = track.Data[i];
      if (e.Status == track.Data[i - 1].Status && e.Status < 0xF0 && !e.RunStatMode) {
        e.RunStatMode = true;
        ++flagged;
      }
    }
  }
  AddLog(QStringLiteral("[+] Deleted %1 excess status bytes.").arg(flagged));

  Progress = 0;
  AddLog(QStringLiteral("[+] Done."));
  FillEvents(TrkCh.ItemIndex);
  ChkButtons();
  CalculateEvnts();
}

}  // namespace midiseq
