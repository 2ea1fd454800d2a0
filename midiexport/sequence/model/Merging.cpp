// Tick conversion and the merges of several tracks into one.
#include <algorithm>

#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

void MidiFileModel::ConvertTicks(bool RelToAbs, std::vector<Command>& Data) {
  uint64_t previous = 0;
  for (Command& e : Data) {
    if (RelToAbs) {
      e.Ticks += previous;
      previous = e.Ticks;
    } else {
      const uint64_t absolute = e.Ticks;
      e.Ticks -= previous;
      previous = absolute;
    }
  }
}

Chunk MidiFileModel::MergeTracksUsingTicks(const std::vector<int>& Tracks, bool EOT) const {
  std::vector<std::vector<Command>> sources;
  for (int t : Tracks) {
    sources.push_back(IsTrack(t) ? Chunks[size_t(t)].Data : std::vector<Command>{});
    ConvertTicks(true, sources.back());
  }
  Chunk result;
  std::vector<size_t> pos(sources.size(), 0);
  for (;;) {
    int pick = -1;
    for (size_t k = 0; k < sources.size(); ++k) {
      if (pos[k] >= sources[k].size()) continue;
      if (pick < 0 || sources[k][pos[k]].Ticks < sources[size_t(pick)][pos[size_t(pick)]].Ticks)
        pick = int(k);
    }
    if (pick < 0) break;
    result.Data.push_back(sources[size_t(pick)][pos[size_t(pick)]++]);
  }
  if (EOT) {
    Command eot;
    eot.Status = kMetaStatus;
    eot.BParm1 = kMetaEndOfTrack;
    eot.Ticks = result.Data.empty() ? 0 : result.Data.back().Ticks;
    result.Data.push_back(eot);
  }
  ConvertTicks(false, result.Data);
  return result;
}

// A list naming a track twice or a track that does not exist is refused like a short one, so
// a failed merge changes nothing.
std::vector<int> MidiFileModel::MergeList(const std::vector<int>& Trk) {
  std::vector<int> list = Trk;
  if (list.empty())
    for (int t = 0; t < int(Chunks.size()); ++t) list.push_back(t);
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  const bool valid = std::all_of(list.begin(), list.end(), [&](int t) { return IsTrack(t); }) &&
                     std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
  if (list.size() < 2 || !valid) {
    AddLog(QStringLiteral("[-] Merge failed. At least two tracks are required."));
    return {};
  }
  return list;
}

namespace {

// The tracks to remove after a merge, highest first, and where the first listed track then
// stands.
std::vector<int> OthersFromTheTop(const std::vector<int>& list) {
  std::vector<int> others(list.begin() + 1, list.end());
  std::sort(others.begin(), others.end(), std::greater<>());
  return others;
}

int PlaceOfFirst(const std::vector<int>& list) {
  return list[0] -
         int(std::count_if(list.begin() + 1, list.end(), [&](int t) { return t < list[0]; }));
}

}  // namespace

void MidiFileModel::MergeTracksByTicks(const std::vector<int>& Trk) {
  const std::vector<int> list = MergeList(Trk);
  if (list.empty()) return;
  AddLog(QStringLiteral("[*] Clearing EOT events..."));
  for (int t : list) {
    const std::vector<Command>& data = Chunks[size_t(t)].Data;
    if (!data.empty() && IsEndOfTrack(data.back())) DelEvent(t, int(data.size()) - 1, false);
  }
  AddLog(QStringLiteral("[*] Merging tracks..."));
  Chunk merged = MergeTracksUsingTicks(list, true);
  for (int t : OthersFromTheTop(list)) DelTrack(t);
  const int place = PlaceOfFirst(list);
  AddLog(QStringLiteral("[*] Assigning to track %1...").arg(place));
  Chunks[size_t(place)] = std::move(merged);
  AddLog(QStringLiteral("[+] Done."));
}

// Each track follows the one before it: that track's end-of-track delay goes to its first
// event (or further on past an empty track), and the last listed track ends the result.
void MidiFileModel::MergeTracksByOrder(const std::vector<int>& Trk) {
  const std::vector<int> list = MergeList(Trk);
  if (list.empty()) return;
  AddLog(QStringLiteral("[*] Clearing EOT events..."));
  std::vector<uint64_t> endDelay(list.size(), 0);
  for (size_t k = 0; k + 1 < list.size(); ++k) {
    const std::vector<Command>& data = Chunks[size_t(list[k])].Data;
    if (data.empty() || !IsEndOfTrack(data.back())) continue;
    endDelay[k] = data.back().Ticks;
    DelEvent(list[k], int(data.size()) - 1, false);
  }
  AddLog(QStringLiteral("[*] Merging tracks..."));
  std::vector<Command> out = Chunks[size_t(list[0])].Data;
  uint64_t carry = endDelay[0];
  for (size_t k = 1; k < list.size(); ++k) {
    for (Command e : Chunks[size_t(list[k])].Data) {
      e.Ticks += carry;
      carry = 0;
      out.push_back(std::move(e));
    }
    carry += endDelay[k];
  }
  if (out.empty() || !IsEndOfTrack(out.back())) {
    Command eot;
    eot.Status = kMetaStatus;
    eot.BParm1 = kMetaEndOfTrack;
    eot.Ticks = carry;
    out.push_back(eot);
  }
  Chunks[size_t(list[0])].Data = std::move(out);
  for (int t : OthersFromTheTop(list)) DelTrack(t);
  AddLog(QStringLiteral("[+] Done."));
}

// Both merge every track; the merged track is shown afterwards.
void MidiFileModel::MMerge1Click(QObject*) {
  MergeTracksByTicks({});
  RefreshAfterTrackChange(0);
}

void MidiFileModel::MMerge2Click(QObject*) {
  MergeTracksByOrder({});
  RefreshAfterTrackChange(0);
}

}  // namespace midiseq
