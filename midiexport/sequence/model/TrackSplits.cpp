// Times between events, event copies and the two track splits of the Track menu.
#include <algorithm>
#include <cmath>

#include "midiexport/sequence/model/MidiFileModel.h"

namespace midiseq {

namespace {

bool IsChannelEvent(const Command& e) {
  return e.Status < 0xF0;
}

bool IsProgramChange(const Command& e) {
  return (e.Status & 0xF0) == 0xC0;
}

// One run of events that a program plays, first and last index inclusive.
struct Rang {
  bool Full = false;
  int VFrom = 0;
  // Stays 0 until the run is closed, by a change to another program or by the end of the track.
  int VTo = 0;
};

// A program number with its runs in track order; a program that returns later gets a further run,
// not a second entry.
struct Prog {
  uint8_t Val = 0;
  std::vector<Rang> Ranges;
};

}  // namespace

// Indices past the end of the track count up to its last event.
uint64_t MidiFileModel::TimeBetween(int Trk, int Idx1, int Idx2) const {
  if (!IsTrack(Trk) || Idx2 <= Idx1) return 0;
  const std::vector<Command>& data = Chunks[size_t(Trk)].Data;
  const int last = std::min(Idx2, int(data.size()) - 1);
  uint64_t sum = 0;
  // A delay lies before its event, so the one of Idx1 is left out and the one of Idx2 counts.
  // Delays 0, 10, 20 give 30 between events 0 and 2; an Idx1 of -1 measures from the start of the
  // track.
  for (int i = std::max(Idx1 + 1, 0); i <= last; ++i) sum += data[size_t(i)].Ticks;
  return sum;
}

// Events that do not exist change nothing.
void MidiFileModel::CopyEvent(int SrcTrk, int SrcIdx, int DestTrk, int DestIdx) {
  if (!IsTrack(SrcTrk) || !IsTrack(DestTrk)) return;
  const std::vector<Command>& src = Chunks[size_t(SrcTrk)].Data;
  std::vector<Command>& dest = Chunks[size_t(DestTrk)].Data;
  if (SrcIdx < 0 || size_t(SrcIdx) >= src.size() || DestIdx < 0 || size_t(DestIdx) >= dest.size())
    return;
  if (SrcTrk == DestTrk && SrcIdx == DestIdx) return;
  dest[size_t(DestIdx)] = src[size_t(SrcIdx)];
}

// A track emptied of its end (by a range deletion) gets one back.
void MidiFileModel::EndTrackIfOpen(int Trk) {
  std::vector<Command>& data = Chunks[size_t(Trk)].Data;
  if (!data.empty() && IsEndOfTrack(data.back())) return;
  Command eot;
  eot.Status = kMetaStatus;
  eot.BParm1 = kMetaEndOfTrack;
  data.push_back(eot);
}

void MidiFileModel::RefreshAfterTrackChange(int Trk) {
  NotChange = true;
  RefTrackList();
  SetTrkChIndex(Trk);
  NotChange = false;
  // FillEvents takes the selected index, so the list must be rebuilt and the selection restored
  // before this call.
  FillEvents(TrkCh.ItemIndex);
  ChkButtons();
  CalculateEvnts();
}

// Moves the channel events of the selected track into one new track per channel; other events stay
// where they are. Both refusals come before the first AddTrack, so a refused split leaves the
// tracks unchanged.
void MidiFileModel::MSplit1Click(QObject*) {
  const int trk = TrkCh.ItemIndex;
  if (!IsTrack(trk)) return;
  AddLog(QStringLiteral("[*] Splitting track %1 by channels...").arg(trk));
  std::vector<uint8_t> channels;
  for (const Command& e : Chunks[size_t(trk)].Data)
    if (IsChannelEvent(e) &&
        std::find(channels.begin(), channels.end(), e.Status & 0x0F) == channels.end())
      channels.push_back(e.Status & 0x0F);
  if (channels.empty()) {
    AddLog(QStringLiteral("[-] Error: Track contains no channel events."));
    return;
  }
  if (channels.size() == 1) {
    AddLog(QStringLiteral("[-] Error: Can't split track because it has only one channel."));
    return;
  }
  AddLog(QStringLiteral("[+] Found %1 channels.").arg(channels.size()));
  const int first = int(Chunks.size());
  for (size_t k = 0; k < channels.size(); ++k) AddTrack();
  std::sort(channels.begin(), channels.end());
  std::array<int, 16> destOf{};
  // With 2 tracks present and channels 3 and 0 in use, channel 0 goes to track 2 and channel 3 to
  // track 3.
  for (size_t k = 0; k < channels.size(); ++k) destOf[channels[k]] = first + int(k);

  AddLog(QStringLiteral("[*] Moving events..."));
  const uint64_t total = Chunks[size_t(trk)].Data.size();
  std::array<uint64_t, 16> destTime{};  // absolute time of each new track's last moved event
  uint64_t before = 0;                  // absolute time of the event before index s
  uint64_t steps = 0;
  for (size_t s = 0; s < Chunks[size_t(trk)].Data.size();) {
    const Command& e = Chunks[size_t(trk)].Data[s];
    // Delays 10 (channel 0), 5 (channel 1) and 5 (channel 0) lie at times 10, 15 and 20, so the
    // second event of channel 0 gets delay 20 - 10 = 10 in its new track.
    const uint64_t time = before + e.Ticks;
    if (!IsChannelEvent(e)) {
      before = time;
      ++s;
    } else {
      const uint8_t ch = e.Status & 0x0F;
      std::vector<Command>& dest = Chunks[size_t(destOf[ch])].Data;
      // The copy is taken before DelEvent, which ends the validity of `e`.
      Command copy = e;
      copy.Ticks = time - destTime[ch];
      destTime[ch] = time;
      // Goes in before the last event of the new track, which keeps its end last and the moved
      // events in order.
      dest.insert(dest.end() - 1, std::move(copy));
      // Neither `s` nor `before` advances here: the next event slides to index s, and the deleted
      // event's delay passes to it.
      DelEvent(trk, int(s), true);
    }
    ++steps;
    // Below 256 events total / 256 is 0, and the first test keeps it from being used as a divisor.
    if (total < 256 || steps % (total / 256) == 0)
      Progress = int(std::nearbyint(double(steps) / double(total) * 100.0));
  }
  EndTrackIfOpen(trk);
  Progress = 0;
  AddLog(QStringLiteral("[+] Done."));
  RefreshAfterTrackChange(trk);
}

// Leaves the first program's runs in the selected track and moves those of each other program to a
// new track. With program 5 at index 2, 7 at 10, 5 at 20 and the end at 30, program 5 has the runs
// 0-9 and 20-29, and program 7 has 10-19.
void MidiFileModel::MSplit2Click(QObject*) {
  const int trk = TrkCh.ItemIndex;
  if (!IsTrack(trk)) return;
  AddLog(QStringLiteral("[*] Splitting track %1 by program change events...").arg(trk));
  const std::vector<Command>& data = Chunks[size_t(trk)].Data;
  std::vector<Prog> progs;
  Prog* current = nullptr;
  for (size_t i = 0; i < data.size(); ++i) {
    const Command& e = data[i];
    // A repeated change to the program already playing does not end its run. The channel of the
    // change plays no part.
    if (!IsProgramChange(e) || (current && current->Val == e.BParm1)) continue;
    if (!current) {
      // The first run starts at index 0, not at i, so events ahead of the first program change
      // stay with that program.
      progs.push_back({e.BParm1, {Rang{false, 0, 0}}});
    } else {
      current->Ranges.back().VTo = int(i) - 1;
      current->Ranges.back().Full = true;
      auto known = std::find_if(progs.begin(), progs.end(),
                                [&](const Prog& p) { return p.Val == e.BParm1; });
      if (known == progs.end())
        progs.push_back({e.BParm1, {Rang{false, int(i), 0}}});
      else
        known->Ranges.push_back(Rang{false, int(i), 0});
    }
    // Looked up again because push_back can move the elements of `progs` and leave an older
    // pointer dangling.
    current = &*std::find_if(progs.begin(), progs.end(),
                             [&](const Prog& p) { return p.Val == e.BParm1; });
  }
  if (progs.empty()) {
    AddLog(QStringLiteral("[-] Error: Track contains no program change events."));
    return;
  }
  if (progs.size() == 1) {
    AddLog(QStringLiteral("[-] Error: Can't split track because it use only one program."));
    return;
  }
  const bool endsWithEot = IsEndOfTrack(data.back());
  // The last run has no following change to close it. It stops short of an end-of-track event,
  // which stays in the source track.
  current->Ranges.back().VTo = int(data.size()) - (endsWithEot ? 2 : 1);
  current->Ranges.back().Full = true;

  AddLog(QStringLiteral("[+] Found %1 different program changes.").arg(progs.size()));
  const int first = int(Chunks.size());
  for (size_t k = 1; k < progs.size(); ++k) AddTrack();
  AddLog(QStringLiteral("[*] Copying events..."));
  std::vector<Rang> copied;
  for (size_t k = 1; k < progs.size(); ++k) {
    std::vector<Command>& dest = Chunks[size_t(first) + k - 1].Data;
    // Fetched anew, since AddTrack has grown Chunks and may have moved the tracks that `data`
    // referred to.
    const std::vector<Command>& src = Chunks[size_t(trk)].Data;
    int previousEnd = -1;
    for (const Rang& r : progs[k].Ranges) {
      auto at = dest.insert(dest.end() - 1, src.begin() + r.VFrom, src.begin() + r.VTo + 1);
      // The first event's own delay counts from its neighbour in the source. In the new track it
      // must span the time since this program's previous run, or since the start of the track for
      // the first. This needs the source still whole, so nothing is deleted until all runs are
      // copied.
      at->Ticks = TimeBetween(trk, previousEnd, r.VFrom);
      previousEnd = r.VTo;
      copied.push_back(r);
    }
  }
  AddLog(QStringLiteral("[*] Cleaning up..."));
  std::sort(copied.begin(), copied.end(),
            [](const Rang& a, const Rang& b) { return a.VFrom > b.VFrom; });
  // Runs are deleted from the back to the front, so the indices of those still to go remain valid.
  for (const Rang& r : copied) DelRange(trk, r.VFrom, r.VTo - r.VFrom + 1, true);
  EndTrackIfOpen(trk);
  Progress = 0;
  AddLog(QStringLiteral("[+] Done."));
  RefreshAfterTrackChange(trk);
}

}  // namespace midiseq
