// The dispatch pass, the channel rules with the transposition memory, passed events and
// setting a position.
#include "viewer/player/MidiDriver.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/midi/MidiSystem.h"

namespace clefwarden::player {

namespace {

// Turns elapsed clock time into a song position and sends the track events that position has
// reached. Each pass advances the time, converts it to ticks, handles the fire position, repeat
// jump and song end, then walks the tracks and works out when the next event is due. Setting a
// position rewinds the tracks and replays the state-carrying events before it, without their
// notes. Both paths share the play positions, the time fields and a generation counter, under one
// lock that a synchronous report releases for a while, so state is checked again after such a
// report.
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kKeyPressure = 0xA0;
constexpr uint8_t kController = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kPercussionChannel = 9;
constexpr uint8_t kAllNotesOff = 123;
// A song without end-of-track events ends this long after its duration.
constexpr uint64_t kEndGraceMs = 300;

// Milliseconds of song time for `Elapsed` ms of the clock at `Speed`, halves to even.
uint32_t SongMilliseconds(int64_t Elapsed, double Speed) {
  // With the default rounding mode, 5 ms at speed 0.5 gives 2.5 and so 2, while 15 ms gives 7.5
  // and so 8.
  const double ms = std::nearbyint(static_cast<double>(Elapsed) * Speed);
  // Written as a negated comparison so that NaN also ends here, along with zero and a clock that
  // ran backwards.
  if (!(ms > 0)) return 0;
  if (ms >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
    return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(ms);
}

// Stays at the largest value on overflow, since a wrapped sum would send the song time back to
// near its start.
uint32_t SaturatingAdd(uint32_t a, uint32_t b) {
  const uint64_t sum = uint64_t{a} + b;
  return sum > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                    : static_cast<uint32_t>(sum);
}

}  // namespace

TMidiDriver::TMidiDriver(TMidiOutput* AMidiOut, TMidiPlayerWindow* APlayerHandle)
    : FPlayerHandle(APlayerHandle), MidiOut(AMidiOut) {}

int64_t TMidiDriver::Now() const {
  if (fClock) return fClock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TMidiDriver::SetClock(TClock Clock) {
  std::lock_guard lock(fLock);
  fClock = std::move(Clock);
}

void TMidiDriver::SetMidiFile(TMidiFile3* File) {
  std::lock_guard lock(fLock);
  MidiFile = File;
  NoteConvTbl.fill({});
  // Searches stop at this index, so zero means no remembered notes.
  LastEntryNo = 0;
  // A pass waiting for an answer with the lock released sees the new count and ends before it
  // touches a track of the previous file.
  ++fGeneration;
}

void TMidiDriver::SetChannelState(const TChannelState& State) {
  std::lock_guard lock(fLock);
  FChannelState = State;
}

// The next pass applies the new speed to the whole time since the previous pass, not just to the
// part after this call.
void TMidiDriver::SetSpeed(double Speed) {
  std::lock_guard lock(fLock);
  FSpeed = Speed;
}

void TMidiDriver::SetPitch(int32_t Pitch) {
  std::lock_guard lock(fLock);
  FPitch = Pitch;
}

void TMidiDriver::SetStepMode(bool StepMode) {
  FStepMode = StepMode;
}

bool TMidiDriver::ForceInst() const {
  return FForceInst.load();
}

void TMidiDriver::SetForceInst(bool ForceInst) {
  std::lock_guard lock(fLock);
  FForceInst = ForceInst;
}

void TMidiDriver::SkipExclusiveMsg(bool Skip) {
  // Atomic, so no lock is taken: a pass under way follows the new value from its next exclusive
  // event.
  NoExclusiveMsg = Skip;
}

void TMidiDriver::SetTimerPeriod(uint32_t Period) {
  FTimerPeriod = Period;
}

void TMidiDriver::SetTrackActive(int Track, bool Active) {
  std::lock_guard lock(fLock);
  if (MidiFile)
    if (playback::TMidiTrack* track = MidiFile->GetTrack(Track)) track->SetActive(Active);
}

void TMidiDriver::SetSuspend(bool Value) {
  std::lock_guard lock(fLock);
  fSuspend = Value;
  // Counted even when the value stays the same, because the call alone tells a repeat jump that
  // Suspend is no longer its own to clear.
  ++fSuspendChanges;
}

uint32_t TMidiDriver::CurrentPos() const {
  return FCurrentPos.load();
}

uint32_t TMidiDriver::CurrentTime() const {
  return FCurrentTime.load();
}

void TMidiDriver::SetRepeatSection(uint32_t BeginPos, uint32_t EndPos) {
  if (EndPos < BeginPos) return;
  std::lock_guard lock(fLock);
  FBeginPos = BeginPos;
  FEndPos = EndPos;
  FRepeatSection = true;
}

void TMidiDriver::ResetRepeatSection() {
  std::lock_guard lock(fLock);
  FRepeatSection = false;
}

void TMidiDriver::SetFireOnPosition(uint32_t Tick) {
  std::lock_guard lock(fLock);
  FFirePosition = Tick;
}

// ---- Setting a position ----

void TMidiDriver::SetCurrentPos(uint32_t Ticks) {
  std::lock_guard lock(fLock);
  SetCurrentPosLocked(Ticks);
}

void TMidiDriver::SetCurrentPosLocked(uint32_t Ticks) {
  SetPositionAndChase(Ticks, MidiFile ? MidiFile->Tick2TimePos(Ticks) : 0);
}

void TMidiDriver::SetCurrentTime(uint32_t Milliseconds) {
  std::lock_guard lock(fLock);
  SetPositionAndChase(MidiFile ? MidiFile->Time2TickPos(Milliseconds) : 0, Milliseconds);
}

// Moves the time base, then replays each track from its start. Setting 2000 ms at clock 10000
// stores a last output time of 10000, so a pass at 10005 and speed 1 reaches 2005. Setting 0 ms
// stores 0 there, and that pass counts from the start time instead, reaching 5.
void TMidiDriver::SetPositionAndChase(uint32_t Ticks, uint32_t Milliseconds) {
  FCurrentPos = Ticks;
  const int64_t now = Now();
  FStartTime = now - Milliseconds;
  LastOutputTime = Milliseconds > 0 ? now : 0;
  ++fGeneration;
  if (MidiFile) {
    for (int i = 0; i < MidiFile->TrackCount(); ++i) {
      playback::TMidiTrack* track = MidiFile->GetTrack(i);
      track->SetPlayPos(0);
      while (track->PlayPos() < track->EventCount()) {
        const TMidiEvent* event = track->GetEvent(track->PlayPos());
        // An event exactly at the position is left for the next pass. Stopping here relies on the
        // events of a track being in ascending position order.
        if (event->Positon >= Ticks) break;
        // Neither the track's mute flag nor the channel state is looked at, so controllers and
        // programs of silent parts are brought up to date too.
        ProcessEventLocked(i, *event);
        track->SetPlayPos(track->PlayPos() + 1);
      }
    }
  }
  FCurrentTime = Milliseconds;
  // Comes last because it reads the new play positions, the last output time and the current time.
  fNextDueMs = NextDueLocked();
}

// ---- Passed events ----

void TMidiDriver::ProcessEvent(int32_t Track, const TMidiEvent& Event) {
  std::lock_guard lock(fLock);
  ProcessEventLocked(Track, Event);
}

// Reports from here are always queued, even in step mode, so the lock is never released and
// callers need no generation check afterwards. Notes, pressure, pitch bend and exclusive events
// fall through without effect.
void TMidiDriver::ProcessEventLocked(int32_t Track, const TMidiEvent& Event) {
  const uint8_t kind = Event.Event & 0xF0;
  if (Event.Event < 0xF0 && (kind == kController || kind == kProgramChange)) {
    if (IsMessageAllowed(Event) && SendShort(Event.Event, Event.Data1, Event.Data2))
      Post([Track, Event](TMidiPlayerWindow& w) { w.MidiEvent(Track, Event); });
    return;
  }
  if (Event.Event != kMeta || !MidiFile) return;
  switch (Event.Data1) {
    case 0x2F: {
      if (playback::TMidiTrack* track = MidiFile->GetTrack(Track)) track->SetEndOfTrack(true);
      bool all = true;
      for (int i = 0; i < MidiFile->TrackCount() && all; ++i)
        all = MidiFile->GetTrack(i)->EndOfTrack();
      // Playback suspends only once every track has ended; one finished track is merely reported.
      if (all) fSuspend = true;
      Post([Track, all](TMidiPlayerWindow& w) { w.EndOfTrack(Track, all); });
      break;
    }
    case 0x51: {
      // A tempo event without its three bytes has no tempo to report.
      if (Event.Msg.size() < 3) break;
      const auto byte = [&](int i) { return static_cast<uint32_t>(uint8_t(Event.Msg[i])); };
      // Three bytes, highest first: 07 A1 20 gives 500000 microseconds per quarter note. The cast
      // to uint8_t above keeps a byte such as A1 from being sign-extended.
      const uint32_t tempo = byte(0) << 16 | byte(1) << 8 | byte(2);
      Post([tempo](TMidiPlayerWindow& w) { w.TempoChange(tempo); });
      break;
    }
    case 0x01:
      // Plain text counts as lyrics only in a soft karaoke file and only after tick 0; it then
      // takes the lyric path below.
      if (Event.Positon == 0 || !MidiFile->IsSoftKaraoke()) break;
      [[fallthrough]];
    case 0x05:
      Post([Track, Event](TMidiPlayerWindow& w) { w.GotLyrics(Track, Event); });
      break;
    default:
      break;
  }
}

bool TMidiDriver::IsMessageAllowed(const TMidiEvent& Event) const {
  if (!FForceInst) return true;
  const uint8_t kind = Event.Event & 0xF0;
  if (kind == kProgramChange) return false;
  // Controllers 0 and 32 select the bank and 121 resets all controllers; each could undo a forced
  // instrument or its settings.
  if (kind == kController) return Event.Data1 != 0 && Event.Data1 != 32 && Event.Data1 != 121;
  return true;
}

bool TMidiDriver::SendShort(uint8_t Status, uint8_t Data1, uint8_t Data2) {
  // A data byte above 127 would read as a status byte on the wire.
  const unsigned length = platform::midi::ShortMessageLength(Status);
  // Only data bytes the message really carries are checked, so a program change passes whatever
  // its second data byte holds.
  if (length == 0 || (length > 1 && Data1 > 127) || (length > 2 && Data2 > 127)) return false;
  // Without an output the result is still true, so events are reported as if they had been sent.
  if (MidiOut) MidiOut->PutShort(Status, Data1, Data2);
  return true;
}

void TMidiDriver::SendExclusive(const TMidiEvent& Event) {
  // The message's own status byte is not stored: F0 goes first, also for an F7 event.
  thread_local std::vector<uint8_t> buffer;
  // Resets the content but keeps the capacity, so repeated exclusive messages on one thread seldom
  // allocate.
  buffer.assign(1, 0xF0);
  buffer.insert(buffer.end(), Event.Msg.begin(), Event.Msg.end());
  if (MidiOut) MidiOut->PutLong(buffer.data(), buffer.size());
}

// ---- Dispatch ----

void TMidiDriver::DoOnMidiTimer() {
  TLock lock(fLock);
  Pass(lock);
}

// Does not test Suspend itself; the playback thread does that before it calls. An output error
// thrown by a send leaves through here.
void TMidiDriver::Pass(TLock& Lock) {
  if (!MidiFile) return;
  const int64_t now = Now();
  if (LastOutputTime == 0)
    FCurrentTime = SongMilliseconds(now - FStartTime, FSpeed);
  else
    FCurrentTime = SaturatingAdd(FCurrentTime, SongMilliseconds(now - LastOutputTime, FSpeed));
  LastOutputTime = now;
  FCurrentPos = MidiFile->Time2TickPos(FCurrentTime);

  if (FFirePosition > 0) {
    if (FCurrentPos < FFirePosition) {
      FFired = false;
    } else if (!FFired) {
      // Set before the lock is released, so the position fires once and is armed again only after
      // playback has been below it.
      FFired = true;
      const uint64_t generation = fGeneration;
      const std::optional<int32_t> answer =
          SendSync(&Lock, [time = FCurrentTime.load(), pos = FCurrentPos.load()](
                              TMidiPlayerWindow& w) { return w.ArrivedAtFirePos(time, pos); });
      // Ends on a stop request, a non-zero answer or a changed position or file. No event has been
      // consumed yet, so the next pass can still send what was due.
      if (!answer || *answer != 0 || generation != fGeneration || !MidiFile) return;
    }
  }

  bool jumped = false;
  // Read before the jump, so that a SetSuspend call made while a report has the lock released is
  // noticed and its value kept.
  uint64_t suspendChanges = fSuspendChanges;
  if (FRepeatSection && FCurrentPos >= FEndPos) {
    fSuspend = true;
    // Silences held notes first, because the jump skips the note-offs that would have ended them.
    if (MidiOut) MidiOut->AllNotesOff();
    SetCurrentPosLocked(FBeginPos);
    jumped = true;
  }
  // A pass that ends early leaves the Suspend it set itself cleared again.
  const auto clearOwnSuspend = [&] {
    if (jumped && suspendChanges == fSuspendChanges) fSuspend = false;
  };

  // Compared in 64 bits so that the grace time cannot overflow. A song of 60000 ms ends here from
  // 60301 ms on.
  if (uint64_t{FCurrentTime} > uint64_t{MidiFile->Duration()} + kEndGraceMs) {
    fSuspend = true;
    Report(&Lock, [](TMidiPlayerWindow& w) { w.EndOfTrack(0, true); });
    return;
  }

  // Read after a possible repeat jump, which raises the count itself and would otherwise end this
  // pass at its first channel event.
  const uint64_t generation = fGeneration;
  for (int i = 0; i < MidiFile->TrackCount(); ++i) {
    playback::TMidiTrack* track = MidiFile->GetTrack(i);
    if (track->EndOfTrack()) continue;
    while (track->PlayPos() < track->EventCount()) {
      const TMidiEvent* event = track->GetEvent(track->PlayPos());
      // An event at the position is due now: waiting for the next pass would make every
      // event late by up to a whole timer period.
      if (event->Positon > FCurrentPos) break;
      // Advanced before the send, so an event whose send throws is not sent again by a later pass.
      track->SetPlayPos(track->PlayPos() + 1);
      if (event->Event == kMeta) {
        // Handled for muted tracks too, so tempo, lyrics and track ends still arrive; a muted
        // track's other events are consumed unsent.
        ProcessEventLocked(i, *event);
      } else if (track->Active()) {
        const bool goOn = ChannelEvent(Lock, i, *event);
        if (!goOn || generation != fGeneration) {
          clearOwnSuspend();
          return;
        }
      }
    }
  }

  // Stored before the report, which may release the lock in step mode: a position set meanwhile
  // stores its own due time, and that must not be overwritten.
  fNextDueMs = NextDueLocked();
  const bool goOn = Report(&Lock, [time = FCurrentTime.load(), pos = FCurrentPos.load()](
                                      TMidiPlayerWindow& w) { w.PosUpdate(time, pos); });
  (void)goOn;
  clearOwnSuspend();
}

int64_t TMidiDriver::NextDueLocked() const {
  // Also turns away a NaN speed, and protects the division further down.
  if (!MidiFile || !(FSpeed > 0)) return 0;
  bool any = false;
  uint32_t next = 0;
  for (int i = 0; i < MidiFile->TrackCount(); ++i) {
    const playback::TMidiTrack* track = MidiFile->GetTrack(i);
    if (track->EndOfTrack() || track->PlayPos() >= track->EventCount()) continue;
    const uint32_t at = track->GetEvent(track->PlayPos())->Positon;
    if (!any || at < next) next = at;
    any = true;
  }
  if (!any) return 0;
  // The first song millisecond whose position reaches the event (the conversions round).
  uint32_t songMs = MidiFile->Tick2TimePos(next);
  for (int k = 0; k < 8 && MidiFile->Time2TickPos(songMs) < next; ++k) ++songMs;
  // Song time runs on from the last pass, or from the start while none has run since the
  // position was set to 0.
  const int64_t base = LastOutputTime != 0 ? LastOutputTime : FStartTime;
  const uint32_t from = LastOutputTime != 0 ? FCurrentTime.load() : 0;
  // Already due or overdue: no separate wake-up is asked for, and the next timer tick takes the
  // event.
  if (songMs <= from) return 0;
  // Rounded up so as not to wake early: 10 ms of song at speed 1.5 is 6.67 ms of clock, so 7.
  const double wait = std::ceil(static_cast<double>(songMs - from) / FSpeed);
  return base + static_cast<int64_t>(wait);
}

// ---- Channel rules ----

bool TMidiDriver::ChannelEvent(TLock& Lock, int32_t Track, const TMidiEvent& Event) {
  const auto report = [&] {
    return Report(&Lock, [Track, Event](TMidiPlayerWindow& w) { w.MidiEvent(Track, Event); });
  };
  if (!Event.Msg.isEmpty()) {
    // Exclusive events ignore the channel states, and a skipped one is still reported.
    if (!NoExclusiveMsg) SendExclusive(Event);
    return report();
  }

  const uint8_t status = Event.Event;
  const uint8_t kind = status & 0xF0;
  const uint8_t channel = status & 0x0F;
  const bool hadEntries = ChannelHasNoteConv(channel);
  const bool enabled = FChannelState[channel];
  const bool isController = kind == kController || kind == kProgramChange;

  unsigned key = Event.Data1;
  if (channel != kPercussionChannel &&
      (kind == kNoteOff || kind == kNoteOn || kind == kKeyPressure)) {
    // The double remainder keeps the result in 0 to 255 for a negative sum: key 60 with pitch -72
    // gives -12, then 244, which is above 127 and not sent.
    key = static_cast<unsigned>(((Event.Data1 + FPitch) % 256 + 256) % 256);
    if (enabled) {
      if (kind == kNoteOff || (kind == kNoteOn && Event.Data2 == 0)) {
        // Key 60 started at pitch 2 sounds as 62. If the pitch is 5 by the time of its note-off,
        // the memory still yields 62, where the sum alone would give 65 and leave the note
        // hanging.
        if (const auto sent = TakeNoteConv(channel, Event.Data1)) key = *sent;
      } else if (const auto sent = FindNoteConv(channel, Event.Data1)) {
        // A repeated note-on or key pressure stays on the key already sounding, even after a pitch
        // change.
        key = *sent;
      } else if (key <= 127) {
        // A key beyond the range is neither sent nor remembered.
        AddNoteConv(channel, Event.Data1, static_cast<uint8_t>(key));
      }
    }
  }

  if (enabled) {
    if (!isController) {
      if (key > 127 || !SendShort(status, static_cast<uint8_t>(key), Event.Data2)) return true;
      return report();
    }
  } else {
    if (hadEntries) {
      // The first event on a disabled channel that still has remembered notes silences it; with
      // the entries cleared, later events do not repeat this.
      SendShort(kController | channel, kAllNotesOff, 0);
      ClearChannelNoteConv(channel);
    }
    // Controllers and program changes go on to a disabled channel, so its sound is right when it
    // is enabled again.
    if (!isController) return true;
  }
  if (!IsMessageAllowed(Event) || !SendShort(status, Event.Data1, Event.Data2)) return true;
  return report();
}

// ---- Transposition memory ----

std::optional<uint8_t> TMidiDriver::FindNoteConv(uint8_t Channel, uint8_t Key) const {
  for (int i = 1; i <= LastEntryNo; ++i) {
    const TNoteConv& e = NoteConvTbl[static_cast<size_t>(i)];
    if (e.InUse && e.Channel == Channel && e.Key == Key) return e.SentKey;
  }
  return std::nullopt;
}

// An existing entry wins over the new key. Otherwise the lowest free slot is reused before the
// table grows, up to 128 entries. When all are in use nothing is stored, and the note-off then
// uses the pitch of its own moment.
uint8_t TMidiDriver::AddNoteConv(uint8_t Channel, uint8_t Key, uint8_t SentKey) {
  if (const auto sent = FindNoteConv(Channel, Key)) return *sent;
  int slot = 0;
  if (LastEntryNo == 0) {
    slot = LastEntryNo = 1;
  } else {
    for (int i = 1; i <= LastEntryNo && slot == 0; ++i)
      if (!NoteConvTbl[static_cast<size_t>(i)].InUse) slot = i;
    if (slot == 0 && LastEntryNo < 128) slot = ++LastEntryNo;
  }
  if (slot != 0) NoteConvTbl[static_cast<size_t>(slot)] = {true, Channel, Key, SentKey};
  return SentKey;
}

std::optional<uint8_t> TMidiDriver::TakeNoteConv(uint8_t Channel, uint8_t Key) {
  for (int i = 1; i <= LastEntryNo; ++i) {
    TNoteConv& e = NoteConvTbl[static_cast<size_t>(i)];
    if (e.InUse && e.Channel == Channel && e.Key == Key) {
      e.InUse = false;
      // Only removing the last entry shortens the range. Taking entry 2 of 3 leaves a gap that
      // searches skip and the next add fills.
      if (i == LastEntryNo) --LastEntryNo;
      return e.SentKey;
    }
  }
  return std::nullopt;
}

bool TMidiDriver::ChannelHasNoteConv(uint8_t Channel) const {
  for (int i = 1; i <= LastEntryNo; ++i) {
    const TNoteConv& e = NoteConvTbl[static_cast<size_t>(i)];
    if (e.InUse && e.Channel == Channel) return true;
  }
  return false;
}

void TMidiDriver::ClearChannelNoteConv(uint8_t Channel) {
  for (int i = 1; i <= LastEntryNo; ++i) {
    TNoteConv& e = NoteConvTbl[static_cast<size_t>(i)];
    if (e.InUse && e.Channel == Channel) {
      e.InUse = false;
      // The loop reads this bound again on each turn; it shrinks only at the last index, so no
      // entry is passed over.
      if (i == LastEntryNo) --LastEntryNo;
    }
  }
}

}  // namespace clefwarden::player
