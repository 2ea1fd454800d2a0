#pragma once
// TMidiDriver: the engine behind the player. It owns the playback thread and that thread's
// periodic timer, turns elapsed time into a song position at the chosen speed, sends every
// event whose tick has been reached to the MIDI output (transposing notes and keeping each
// note-off matched to the key really started), plays a repeat section, reports a fire
// position, and builds the device set-up messages.
//
// Reports reach the player's window (TMidiPlayerWindow) as calls queued to the window's own
// thread, the GUI thread. They carry copies of the events: a report still queued when the
// file is reloaded never points at freed events. A report "sent synchronously" (step mode,
// the fire position) waits for the window's answer, or for a stop request, whichever comes
// first; the pass releases its lock meanwhile.
//
// Threads:
// - The GUI thread calls every operation except the pass. The playback thread runs the
//   passes, one per timer tick. The timer's own thread only queues the ticks.
// - One lock guards each pass and every change of the position, speed, pitch, channel
//   states, repeat and fire fields, mute flags, suspend flag and file. SetSuspend(true)
//   therefore returns only after a pass under way has ended, and no pass sends anything
//   until Suspend is cleared: the player sets it before it changes the device or switches
//   notes off.
// - The device messages send through the output, whose own lock serialises them with the
//   passes' sends.
// - StopPlaybackThread and the destructor wait for the thread to end. No exception leaves the
//   thread: an output error ends dispatch (Suspend set) and is reported as OutputFailed.
// - The player's window must outlive the engine. Lock order: fLock before fQueueLock; neither
//   is held while a report waits for its answer.
#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "viewer/playback/MidiFile3.h"
#include "viewer/player/Instrument.h"
#include "viewer/player/MidiOutput.h"

namespace clefwarden::player {

using playback::TMidiEvent;
using playback::TMidiFile3;

// Index 0..15 = MIDI channels 1..16: the channel is enabled.
using TChannelState = std::array<bool, 16>;
enum TFaderType : int { ftVolume, ftPan, ftExpression, ftReverb, ftChorus, ftDelay };
enum TPriority : int { BELOW_NORMAL, NORMAL, ABOVE_NORMAL, HIGHEST, TIME_CRITICAL };

// The player's side of the reports. Every handler runs on the thread this object lives on.
class TMidiPlayerWindow : public QObject {
 public:
  using QObject::QObject;
  // An event was sent (track 0 for an instrument assignment).
  virtual void MidiEvent(int32_t Track, const TMidiEvent& Event) {}
  // A lyric syllable was reached.
  virtual void GotLyrics(int32_t Track, const TMidiEvent& Event) {}
  // The end of a pass.
  virtual void PosUpdate(uint32_t TimePos, uint32_t TicksPos) {}
  // A track ended (track 0 when the song time passed its end); PlayEnd when the song is over.
  virtual void EndOfTrack(int32_t Track, bool PlayEnd) {}
  virtual void TempoChange(uint32_t Tempo) {}
  // The playback thread could not start its timer and has ended.
  virtual void TimerFailed() {}
  // The fire position was reached; a non-zero answer ends the pass.
  virtual int32_t ArrivedAtFirePos(uint32_t TimePos, uint32_t TicksPos) { return 0; }
  // A send failed during a pass; dispatch is suspended.
  virtual void OutputFailed(const QString& Text) {}
};

class TMidiDriver {
 public:
  // Milliseconds of a monotonic clock.
  using TClock = std::function<int64_t()>;

  // Speed 1.0, transposition memory empty, mode GM, all channels disabled.
  TMidiDriver(TMidiOutput* AMidiOut, TMidiPlayerWindow* APlayerHandle);
  // Ends the playback thread and waits for it.
  ~TMidiDriver();
  TMidiDriver(const TMidiDriver&) = delete;
  TMidiDriver& operator=(const TMidiDriver&) = delete;

  // Attaches the file (not owned) and empties the transposition memory.
  void SetMidiFile(TMidiFile3* File);
  void SetChannelState(const TChannelState& State);
  void SetSpeed(double Speed);
  void SetPitch(int32_t Pitch);
  // Reports are sent synchronously instead of queued.
  void SetStepMode(bool StepMode);
  bool ForceInst() const;
  // The file's program changes, bank selects and controller resets are not sent.
  void SetForceInst(bool ForceInst);
  // The file's system-exclusive events are not sent.
  void SkipExclusiveMsg(bool Skip);
  // Period of the timer of the next thread started, ms.
  void SetTimerPeriod(uint32_t Period);
  // Mutes (false) or unmutes a track's channel events.
  void SetTrackActive(int Track, bool Active);

  bool Suspend() const { return fSuspend.load(); }
  void SetSuspend(bool Value);

  // Set the position and chase: controllers, program changes (as the inhibit filter allows),
  // tempo, lyric and end-of-track events before it are replayed or reported.
  void SetCurrentPos(uint32_t Ticks);
  void SetCurrentTime(uint32_t Milliseconds);
  uint32_t CurrentPos() const;
  uint32_t CurrentTime() const;
  TMIDIMode MidiMode() const { return fMidiMode.load(); }

  // Sends or reports one event that dispatch passes over (meta events, and the chase).
  void ProcessEvent(int32_t Track, const TMidiEvent& Event);
  // One dispatch pass.
  void DoOnMidiTimer();

  void ResetDevice(TMIDIMode Mode);
  void SetMasterVolume(uint8_t MSB, uint8_t LSB);
  void SetChannelFader(int Channel, uint8_t Value, TFaderType Fader);
  void PostNRPN(uint8_t Coarse, uint8_t Fine, uint8_t Value);
  void AssignInstrument(int Channel, const TInstrument& Instrument);

  // Ignored when EndPos is below BeginPos.
  void SetRepeatSection(uint32_t BeginPos, uint32_t EndPos);
  void ResetRepeatSection();
  // 0: none.
  void SetFireOnPosition(uint32_t Tick);

  // Starts the playback thread, or resumes the one running with the new priority; clears
  // Suspend. A thread told to close is waited for first. False when no thread can be made.
  bool StartPlaybackThread(TPriority Priority);
  // Asks the thread to close and waits for it to end.
  void StopPlaybackThread();
  // A playback thread exists and has not ended.
  bool ThreadRunning() const { return fThreadAlive.load(); }
  // The playback thread runs with real-time scheduling.
  bool ThreadIsRealTime() const { return fRealTime.load(); }

  // Replaces the clock (tests and benchmarks); an empty one is the system's monotonic clock.
  void SetClock(TClock Clock);

 private:
  struct TNoteConv {
    bool InUse = false;
    uint8_t Channel = 0;
    uint8_t Key = 0;      // as written in the file
    uint8_t SentKey = 0;  // as sent
  };
  struct TSyncCall;
  using TLock = std::unique_lock<std::mutex>;

  int64_t Now() const;
  // Pass and position work; the caller holds fLock.
  void Pass(TLock& Lock);
  // The clock's millisecond at which the next event to send falls due, 0 when none does.
  int64_t NextDueLocked() const;
  bool ChannelEvent(TLock& Lock, int32_t Track, const TMidiEvent& Event);
  void ProcessEventLocked(int32_t Track, const TMidiEvent& Event);
  void SetCurrentPosLocked(uint32_t Ticks);
  void SetPositionAndChase(uint32_t Ticks, uint32_t Milliseconds);
  bool IsMessageAllowed(const TMidiEvent& Event) const;
  // False (nothing sent) when a data byte the message carries lies above 127.
  bool SendShort(uint8_t Status, uint8_t Data1, uint8_t Data2);
  void SendExclusive(const TMidiEvent& Event);

  // Transposition memory.
  std::optional<uint8_t> FindNoteConv(uint8_t Channel, uint8_t Key) const;
  uint8_t AddNoteConv(uint8_t Channel, uint8_t Key, uint8_t SentKey);
  std::optional<uint8_t> TakeNoteConv(uint8_t Channel, uint8_t Key);
  bool ChannelHasNoteConv(uint8_t Channel) const;
  void ClearChannelNoteConv(uint8_t Channel);

  // Reports. Post queues the call; Report sends synchronously in step mode. Report returns
  // false when the pass must end: a stop was asked for, or the position or file changed
  // while the lock was released. Lock is nullptr outside a pass.
  void Post(std::function<void(TMidiPlayerWindow&)> Call);
  bool Report(TLock* Lock, std::function<void(TMidiPlayerWindow&)> Call);
  std::optional<int32_t> SendSync(TLock* Lock, std::function<int32_t(TMidiPlayerWindow&)> Call);
  void ReportDeviceEvent(uint8_t Status, uint8_t Data1, uint8_t Data2);

  // Thread.
  void PlaybackThreadProc(TPriority Priority);
  void RunPassOnThread();
  void PostTick();
  void ApplyPriority(TPriority Priority);
  void JoinThread();

  TMidiPlayerWindow* FPlayerHandle;
  std::atomic<uint32_t> FTimerPeriod{5};
  int64_t FStartTime = 0;
  TChannelState FChannelState{};
  double FSpeed = 1.0;
  int32_t FPitch = 0;
  std::atomic<uint32_t> FCurrentPos{0};
  std::atomic<uint32_t> FCurrentTime{0};
  std::atomic<bool> FStepMode{false};
  int64_t LastOutputTime = 0;
  TMidiFile3* MidiFile = nullptr;
  TMidiOutput* MidiOut;
  std::atomic<bool> fSuspend{false};
  std::atomic<bool> NoExclusiveMsg{false};
  std::array<TNoteConv, 129> NoteConvTbl{};  // entries 1..128
  int32_t LastEntryNo = 0;
  std::atomic<TMIDIMode> fMidiMode{GM};
  TMidiEvent FEvent;
  std::atomic<bool> FForceInst{false};
  uint32_t FBeginPos = 0;
  uint32_t FEndPos = 0;
  bool FRepeatSection = false;
  uint32_t FFirePosition = 0;
  bool FFired = false;

  TClock fClock;
  // Guards the pass and the playing state (see the header comment).
  mutable std::mutex fLock;
  // Counts the position and file changes, so that a pass that released its lock notices them.
  uint64_t fGeneration = 0;
  // Counts SetSuspend calls, so that a pass clears only the Suspend it set itself.
  uint64_t fSuspendChanges = 0;

  // The playback thread's queue.
  std::mutex fQueueLock;
  std::condition_variable fQueueWake;
  uint32_t fPendingTicks = 0;
  // A pass of its own runs when the clock reaches this millisecond (0: none): an event falls
  // due then, between two timer ticks.
  std::atomic<int64_t> fNextDueMs{0};
  bool fCloseRequested = false;
  std::optional<TPriority> fPendingPriority;
  std::shared_ptr<TSyncCall> fPendingSync;
  std::thread fThread;
  std::atomic<bool> fThreadAlive{false};
  std::atomic<bool> fRealTime{false};
};

}  // namespace clefwarden::player
