#pragma once
// TMidiPlayer3: the component through which the score program plays the open file. It owns
// the MIDI output and the playback engine; it lists and opens output devices, starts, resumes
// and stops playing, moves the position, sets speed, transposition and thread priority, and
// turns the engine's reports into events.
//
// Events are handler fields, as the forms use them; one without a handler is skipped. Every
// event runs on the GUI thread, the thread the player lives on. ShowStopPressed is a signal
// for each window whose Stop button follows the player.
//
// Pause and resume: the window pauses with StopPlaying and goes on with ResumePlaying, which
// starts again at the position where dispatch stopped, replaying controllers but not the
// file's program changes or bank selects.
//
// Failures: a send that fails while playing stops playback and shows the device's text; so
// does a playback thread that cannot start its timer ("Failed to create multimedia timer.").
// Playback is never left paused while Playing() is true. Errors of calls made by the window
// (a failed send, a device name no device has) are raised to the caller.
//
// Threads: every operation on the GUI thread.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "viewer/player/MidiDriver.h"

namespace clefwarden::player {

struct TVolume {
  uint16_t Left = 0;
  uint16_t Right = 0;
};

class TMidiPlayer3 : public QObject {
  Q_OBJECT
 public:
  using TOnMidiEvent = std::function<void(int32_t Track, const TMidiEvent& Event)>;
  using TOnEndOfTrack = std::function<void(int32_t Track)>;
  using TOnPosUpdate = std::function<void(uint32_t TimePos, uint32_t TicksPos)>;
  using TOnTempoChange = std::function<void(uint32_t Tempo)>;
  using TOnArrivedAtFirePos =
      std::function<void(uint32_t TimePos, uint32_t TicksPos, int32_t& Action)>;
  using TNotifyEvent = std::function<void(QObject* Sender)>;

  // Lists the output devices and opens one: the only entry when there is no device, else the
  // first device, then the default output, then the other devices in order until one opens.
  // Speed 1.0, all channels enabled, timer interval 5 ms.
  explicit TMidiPlayer3(QObject* AOwner = nullptr);
  // Ends the playback thread and waits for it.
  ~TMidiPlayer3() override;

  TMidiFile3* MidiFile() const { return FMidiFile; }
  // Stores the file (not owned) and gives it to the engine. The file must stay while the
  // player plays it: stop playing (or destroy the player) before freeing it.
  void SetMidiFile(TMidiFile3* Value);
  TMidiOutput* MidiOut() const { return FMidiOut.get(); }
  // Number of output devices plus one, the default output.
  int MidiOutDevices() const { return FMidiOutDevices; }
  TMIDIMode MidiMode() const { return MidiDriver->MidiMode(); }
  TPriority Priority() const { return FPriority; }
  // While playing, the playback thread takes the new priority at once.
  void SetPriority(TPriority Value);
  uint32_t TimerInterval() const { return FTimerInterval; }
  // At most 20 ms, and within the system's timer periods. A running thread keeps its period
  // until it is started anew.
  void SetTimerInterval(uint32_t Value);
  // Name of the open device; empty when none is open.
  QString OpenedMidiOut() const { return FOpenedMidiOut; }
  bool InhibitProgChange() const { return FForceInst; }
  void SetInhibitProgChange(bool Value);

  // A file is attached, a device is open and the file is valid.
  bool ReadyToPlay() const;
  bool Playing() const { return FPlaying; }
  bool VolumeAdjustable() const { return FVolumeAdjustable; }
  // 0 and 0, and writes ignored, unless the open device has volume control.
  TVolume Volume() const;
  void SetVolume(TVolume Value);
  uint32_t CurrentPos() const { return FCurrentPos; }
  // Ignored beyond the file's length; moving outside a repeat section switches it off.
  void SetCurrentPos(uint32_t Ticks);
  uint32_t CurrentTime() const { return FCurrentTime; }
  void SetCurrentTime(uint32_t Milliseconds);
  const TChannelState& ChannelState() const { return FChannelState; }
  void SetChannelState(const TChannelState& Value);
  double Speed() const { return FSpeed; }
  // Clamped to 0.5 .. 2.0; a value that is not a number gives 2.0.
  void SetSpeed(double Value);
  int32_t Pitch() const { return FPitch; }
  // Clamped to -12 .. 12 semitones.
  void SetPitch(int32_t Value);
  bool StepMode() const { return FStepMode; }
  void SetStepMode(bool Value);

  // From the beginning, or from a tick. Nothing while playing or when not ready to play.
  void StartPlaying();
  void StartPlaying(uint32_t PlayFromTicks);
  // From the last known position, without clearing the tracks' ends.
  void ResumePlaying();
  void StopPlaying();

  // Opens the device of that name (closing the one open). True when it is open.
  bool SelectMidiOut(const QString& Device);
  // Name of list entry iDevice (0: the default output); empty outside the list.
  QString MidiOutProductName(int iDevice) const;

  // False while playing or without a file; otherwise the file's read, and on success the
  // position goes to 0. The file's ReadError() says what went wrong.
  bool OpenFile(const QString& FileName);
  // Stops playing and empties the file.
  void ClearMidiFile();

  // Only with a device open.
  void ResetDevice(TMIDIMode Mode);
  void SetMasterVolume(uint8_t MSB, uint8_t LSB);
  void SetChannelFader(int Channel, uint8_t Value, TFaderType Fader);
  void PostNRPN(uint8_t Coarse, uint8_t Fine, uint8_t Value);
  // Ignored above channel 15.
  void AssignInstrument(int Channel, const TInstrument& Instrument);
  void SkipExclusiveMsg(bool Skip);

  // False without a valid file, when EndPos lies before BeginPos or beyond the file's end.
  bool SetRepeatSection(uint32_t BeginPos, uint32_t EndPos);
  void ResetRepeatSection();
  // False without a valid file or beyond its end.
  bool SetFireOnPosition(uint32_t FirePos);

  // Replaces the engine's clock (tests and benchmarks); an empty one is the system's.
  void SetClock(TMidiDriver::TClock Clock) { MidiDriver->SetClock(std::move(Clock)); }

  TOnMidiEvent OnMidiEvent;
  TOnMidiEvent OnGotLyrics;
  TOnTempoChange OnTempoChange;
  TOnArrivedAtFirePos OnArrivedAtFirePos;
  // After CurrentTime() and CurrentPos() have taken the reported position.
  TOnPosUpdate OnPosUpdate;
  TOnEndOfTrack OnEndOfTrack;
  // The song is over and playing has stopped.
  TNotifyEvent OnPlayEnd;

 Q_SIGNALS:
  // Playing stopped: the Stop buttons are to be shown pressed.
  void ShowStopPressed();

 private:
  class TPlayerWindow;
  friend class TPlayerWindow;

  void OpenFirstDevice();
  void MovePosition(bool ByTicks, uint32_t Value);
  // The engine's reports.
  void DoMidiEvent(int32_t Track, const TMidiEvent& Event);
  void DoGotLyrics(int32_t Track, const TMidiEvent& Event);
  void DoPosUpdate(uint32_t TimePos, uint32_t TicksPos);
  void DoEndOfTrack(int32_t Track, bool PlayEnd);
  void DoTempoChange(uint32_t Tempo);
  void DoTimerFailed();
  int32_t DoArrivedAtFirePos(uint32_t TimePos, uint32_t TicksPos);
  void DoOutputFailed(const QString& Text);
  void StartThread();

  TMidiFile3* FMidiFile = nullptr;
  // The engine reports to this window; it outlives the engine.
  std::unique_ptr<TPlayerWindow> MidiPlayerHandle;
  std::unique_ptr<TMidiOutput> FMidiOut;
  std::unique_ptr<TMidiDriver> MidiDriver;
  int FMidiOutDevices = 1;
  QStringList FMidiOutNames;
  QString FOpenedMidiOut;
  bool FVolumeAdjustable = false;
  TPriority FPriority = TIME_CRITICAL;
  uint32_t FTimerInterval = 5;
  uint32_t FCurrentPos = 0;
  uint32_t FCurrentTime = 0;
  TChannelState FChannelState{};
  double FSpeed = 1.0;
  int32_t FPitch = 0;
  bool FPlaying = false;
  bool FStepMode = false;
  bool FForceInst = false;
  uint32_t FBeginPos = 0;
  uint32_t FEndPos = 0;
  bool FRepeatSection = false;
  uint32_t FFirePosition = 0;
  int32_t FAction = 0;
};

}  // namespace clefwarden::player
