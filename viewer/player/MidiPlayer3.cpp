/*
 * Keeps the playback state the window sees (position, playing flag, open device, settings) and
 * hands changes on to the engine, which dispatches the file's events on its own thread. Calls run
 * from the public methods down to the engine and the output; reports come back through the nested
 * window class to the Do methods, which update the state and call the handler fields. FPlaying
 * decides most paths: a start needs it false, and a position report is dropped once it is false.
 * Whatever interrupts a running song suspends dispatch before switching notes off, so that no new
 * note follows the switching off.
 */
#include "viewer/player/MidiPlayer3.h"

#include <QThread>
#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "common/WaveTimer.h"
#include "ui/Events.h"

namespace clefwarden::player {

namespace {

constexpr uint32_t kLargestTimerInterval = 20;
const QString kTimerFailedText = QStringLiteral("Failed to create multimedia timer.");

}  // namespace

// Uses the QObject's own thread(), so it works only inside member functions; Q_ASSERT checks
// nothing in a build without Qt's debug assertions.
#define ZT_ASSERT_GUI_THREAD() Q_ASSERT(QThread::currentThread() == thread())

// The engine's reports, handed on to the player on the GUI thread.
class TMidiPlayer3::TPlayerWindow : public TMidiPlayerWindow {
 public:
  // Only the reference may be stored here: the player is still being constructed when this runs.
  explicit TPlayerWindow(TMidiPlayer3& Player) : fPlayer(Player) {}

  void MidiEvent(int32_t Track, const TMidiEvent& Event) override {
    fPlayer.DoMidiEvent(Track, Event);
  }
  void GotLyrics(int32_t Track, const TMidiEvent& Event) override {
    fPlayer.DoGotLyrics(Track, Event);
  }
  void PosUpdate(uint32_t TimePos, uint32_t TicksPos) override {
    fPlayer.DoPosUpdate(TimePos, TicksPos);
  }
  void EndOfTrack(int32_t Track, bool PlayEnd) override { fPlayer.DoEndOfTrack(Track, PlayEnd); }
  void TempoChange(uint32_t Tempo) override { fPlayer.DoTempoChange(Tempo); }
  void TimerFailed() override { fPlayer.DoTimerFailed(); }
  int32_t ArrivedAtFirePos(uint32_t TimePos, uint32_t TicksPos) override {
    return fPlayer.DoArrivedAtFirePos(TimePos, TicksPos);
  }
  void OutputFailed(const QString& Text) override { fPlayer.DoOutputFailed(Text); }

 private:
  TMidiPlayer3& fPlayer;
};

TMidiPlayer3::TMidiPlayer3(QObject* AOwner)
    : QObject(AOwner),
      MidiPlayerHandle(std::make_unique<TPlayerWindow>(*this)),
      FMidiOut(std::make_unique<TMidiOutput>()) {
  FMidiOutDevices = FMidiOut->Numdevs() + 1;
  // The engine gets plain pointers to the output and the report window, so both have to exist
  // before it.
  MidiDriver = std::make_unique<TMidiDriver>(FMidiOut.get(), MidiPlayerHandle.get());
  for (int i = 0; i < FMidiOutDevices; ++i) {
    // This takes effect because the output is still closed. Entry i stands for device i - 1, so
    // the loop runs from the default output, -1, to the last device.
    FMidiOut->SetDeviceID(i - 1);
    FMidiOutNames << FMidiOut->ProductName();
  }
  OpenFirstDevice();
  FChannelState.fill(true);
  MidiDriver->SetChannelState(FChannelState);
  // Goes through the setter so that the starting value is fitted to the system's timer range as
  // well.
  SetTimerInterval(5);
}

TMidiPlayer3::~TMidiPlayer3() {
  if (FPlaying) {
    // StopPlaying is not called here: it would emit ShowStopPressed and could rethrow a send
    // error, which must not leave a destructor.
    MidiDriver->SetSuspend(true);
    // Notes left sounding on an outside device would hang on after the program has gone.
    try {
      FMidiOut->AllNotesOff();
    } catch (const std::exception&) {
    }
  }
  MidiDriver.reset();  // waits for the playback thread
  // The output goes only after the engine, which holds a plain pointer to it.
  FMidiOut.reset();
  MidiPlayerHandle.reset();
}

void TMidiPlayer3::OpenFirstDevice() {
  std::vector<int> order;
  if (FMidiOutDevices == 1) {
    order = {0};
  } else {
    order = {1, 0};
    // With three devices FMidiOutDevices is 4 and the order becomes 1, 0, 2, 3.
    for (int i = 2; i < FMidiOutDevices; ++i) order.push_back(i);
  }
  for (int entry : order) {
    try {
      // An empty name or a port that does not open gives false, and the loop goes on as it does
      // after an exception. When no entry opens, FOpenedMidiOut stays empty and ReadyToPlay stays
      // false, but the player is still constructed.
      if (SelectMidiOut(FMidiOutNames.value(entry))) return;
    } catch (const std::exception&) {
      // That device is not usable: try the next one.
    }
  }
}

// ---- Properties ----

void TMidiPlayer3::SetMidiFile(TMidiFile3* Value) {
  FMidiFile = Value;
  MidiDriver->SetMidiFile(Value);
}

void TMidiPlayer3::SetPriority(TPriority Value) {
  FPriority = Value;
  // When nothing plays the value is only stored; StartThread passes it on at the next start.
  if (FPlaying) MidiDriver->StartPlaybackThread(FPriority);
}

void TMidiPlayer3::SetTimerInterval(uint32_t Value) {
  uint32_t interval = std::min(Value, kLargestTimerInterval);
  const platform::timer::TimeCaps caps = TMultimediaTimer::TimerCaps();
  // The system's range has the last word: with a minimum of 25, a request for 50 is first cut to
  // 20 and then raised to 25. A maximum of 0 is taken as no known range, since std::clamp needs a
  // lower bound that is not above the upper one.
  if (caps.wPeriodMax > 0) interval = std::clamp(interval, caps.wPeriodMin, caps.wPeriodMax);
  FTimerInterval = interval;
  MidiDriver->SetTimerPeriod(interval);
}

void TMidiPlayer3::SetInhibitProgChange(bool Value) {
  if (Value == FForceInst) return;
  FForceInst = Value;
  MidiDriver->SetForceInst(Value);
}

bool TMidiPlayer3::ReadyToPlay() const {
  return FMidiFile && !FOpenedMidiOut.isEmpty() && FMidiOut->IsOpen() && FMidiFile->Valid();
}

TVolume TMidiPlayer3::Volume() const {
  if (FOpenedMidiOut.isEmpty() || !FVolumeAdjustable) return {};
  const uint32_t value = FMidiOut->Volume();
  // The left channel is the high half: 0x80004000 gives Left 0x8000 and Right 0x4000. SetVolume
  // packs them the same way.
  return {static_cast<uint16_t>(value >> 16), static_cast<uint16_t>(value & 0xFFFF)};
}

void TMidiPlayer3::SetVolume(TVolume Value) {
  if (FOpenedMidiOut.isEmpty() || !FVolumeAdjustable) return;
  FMidiOut->SetVolume(uint32_t{Value.Left} << 16 | Value.Right);
}

void TMidiPlayer3::SetChannelState(const TChannelState& Value) {
  FChannelState = Value;
  MidiDriver->SetChannelState(Value);
}

void TMidiPlayer3::SetSpeed(double Value) {
  // A NaN compares false with everything and would slip through both range tests, so it is caught
  // by name first.
  if (std::isnan(Value) || Value > 2.0)
    Value = 2.0;
  else if (Value < 0.5)
    Value = 0.5;
  FSpeed = Value;
  MidiDriver->SetSpeed(Value);
}

void TMidiPlayer3::SetPitch(int32_t Value) {
  FPitch = std::clamp(Value, -12, 12);
  MidiDriver->SetPitch(FPitch);
}

void TMidiPlayer3::SetStepMode(bool Value) {
  FStepMode = Value;
  MidiDriver->SetStepMode(Value);
}

// ---- Position ----

void TMidiPlayer3::SetCurrentPos(uint32_t Ticks) {
  MovePosition(true, Ticks);
}

void TMidiPlayer3::SetCurrentTime(uint32_t Milliseconds) {
  MovePosition(false, Milliseconds);
}

void TMidiPlayer3::MovePosition(bool ByTicks, uint32_t Value) {
  ZT_ASSERT_GUI_THREAD();
  if (!ReadyToPlay()) return;
  // The end itself is a valid position; only a value past it is ignored. The limit is in the
  // caller's unit, ticks or milliseconds.
  if (Value > (ByTicks ? FMidiFile->PlayTicks() : FMidiFile->Duration())) return;
  const uint32_t ticks = ByTicks ? Value : FMidiFile->Time2TickPos(Value);
  // Both ends belong to the section: with 480 to 960, moving to 960 keeps the repeat and moving to
  // 961 drops it. The comparison is in ticks, which is why a time is converted first.
  if (FRepeatSection && (ticks > FEndPos || ticks < FBeginPos)) {
    FRepeatSection = false;
    MidiDriver->ResetRepeatSection();
  }
  // Dispatch waits while the position moves; it goes on even when switching notes off fails.
  struct Suspension {
    TMidiDriver* Driver;
    ~Suspension() {
      if (Driver) Driver->SetSuspend(false);
    }
  } suspension{nullptr};
  if (FPlaying) {
    MidiDriver->SetSuspend(true);
    // Set only once dispatch is suspended, so the destructor resumes nothing it did not pause. If
    // AllNotesOff raises, dispatch resumes from the old position, as nothing has been moved yet.
    suspension.Driver = MidiDriver.get();
    FMidiOut->AllNotesOff();
  }
  if (ByTicks) {
    MidiDriver->SetCurrentPos(Value);
    FCurrentPos = Value;
    // The unit the caller did not give is read back from the engine, so this must follow the
    // engine's own move.
    FCurrentTime = MidiDriver->CurrentTime();
  } else {
    MidiDriver->SetCurrentTime(Value);
    FCurrentPos = MidiDriver->CurrentPos();
    FCurrentTime = Value;
  }
}

// ---- Playing ----

void TMidiPlayer3::StartPlaying() {
  ZT_ASSERT_GUI_THREAD();
  if (FPlaying || !ReadyToPlay()) return;
  MidiDriver->SetCurrentTime(0);
  FCurrentPos = MidiDriver->CurrentPos();
  FCurrentTime = MidiDriver->CurrentTime();
  // The end marks of an earlier run are cleared before the thread starts. ResumePlaying leaves
  // them, so a track that had finished stays finished.
  for (int i = 0; i < FMidiFile->TrackCount(); ++i) FMidiFile->GetTrack(i)->SetEndOfTrack(false);
  StartThread();
}

void TMidiPlayer3::StartPlaying(uint32_t PlayFromTicks) {
  ZT_ASSERT_GUI_THREAD();
  if (FPlaying || !ReadyToPlay()) return;
  // The start goes to the engine as a time, and both position fields are then read back from it
  // rather than copied from the argument.
  MidiDriver->SetCurrentTime(FMidiFile->Tick2TimePos(PlayFromTicks));
  FCurrentPos = MidiDriver->CurrentPos();
  FCurrentTime = MidiDriver->CurrentTime();
  for (int i = 0; i < FMidiFile->TrackCount(); ++i) FMidiFile->GetTrack(i)->SetEndOfTrack(false);
  StartThread();
}

void TMidiPlayer3::ResumePlaying() {
  ZT_ASSERT_GUI_THREAD();
  if (FPlaying || !ReadyToPlay()) return;
  {
    // The chase brings the controllers back but keeps the instruments chosen meanwhile.
    const bool forced = FForceInst;
    // The setting is changed in the engine only; FForceInst keeps the user's choice, and the guard
    // below undoes the change even if the move raises.
    if (!forced) MidiDriver->SetForceInst(true);
    struct Restore {
      TMidiDriver* Driver;
      bool Forced;
      ~Restore() {
        if (!Forced) Driver->SetForceInst(false);
      }
    } restore{MidiDriver.get(), forced};
    // FPlaying is false here, so MovePosition neither suspends dispatch nor switches notes off. It
    // may still end a repeat section that the position lies outside.
    SetCurrentTime(FCurrentTime);
  }
  // The block has closed, so the engine has the user's program change setting back before dispatch
  // begins.
  StartThread();
}

void TMidiPlayer3::StartThread() {
  // When the thread does not start the flag stays false, and the player remains stopped at the
  // position already set.
  if (MidiDriver->StartPlaybackThread(FPriority)) FPlaying = true;
}

void TMidiPlayer3::StopPlaying() {
  ZT_ASSERT_GUI_THREAD();
  if (!FPlaying) return;
  MidiDriver->SetSuspend(true);
  std::exception_ptr error;
  try {
    FMidiOut->AllNotesOff();
  } catch (...) {
    // The error is kept until the end: the thread must be stopped, the flag cleared and the signal
    // sent before the caller sees it.
    error = std::current_exception();
  }
  MidiDriver->StopPlaybackThread();
  // Cleared before the signal, so that slots see Playing() false and a nested StopPlaying returns
  // at once.
  FPlaying = false;
  // Where dispatch stopped: a resume goes on from there.
  FCurrentPos = MidiDriver->CurrentPos();
  FCurrentTime = MidiDriver->CurrentTime();
  Q_EMIT ShowStopPressed();
  if (error) std::rethrow_exception(error);
}

// ---- Devices ----

bool TMidiPlayer3::SelectMidiOut(const QString& Device) {
  ZT_ASSERT_GUI_THREAD();
  // Choosing the open device again must not interrupt the notes that are sounding.
  if (FMidiOut->IsOpen() && FMidiOut->ProductName() == Device) return true;
  if (Device.isEmpty()) return false;
  // Remembered here because StopPlaying clears FPlaying on the failure paths.
  const bool playing = FPlaying;
  if (playing) MidiDriver->SetSuspend(true);
  bool opened = false;
  try {
    if (FMidiOut->IsOpen()) {
      try {
        FMidiOut->AllNotesOff();
      } catch (const std::exception&) {
        // The device being left may be the one that fails: it is closed all the same.
      }
      FMidiOut->Close();
      FOpenedMidiOut.clear();
      FVolumeAdjustable = false;
    }
    // SetProductName is ignored while the port is open, so Close has to come first. The old device
    // is therefore already closed when an unknown name raises or the new port does not open, and
    // FOpenedMidiOut is then empty.
    FMidiOut->SetProductName(Device);
    if (FMidiOut->Open()) {
      FOpenedMidiOut = Device;
      FVolumeAdjustable = (FMidiOut->Support() & TMidiOutput::kVolumeSupport) != 0;
      opened = true;
    }
  } catch (...) {
    // The port is closed at this point, so AllNotesOff inside StopPlaying sends nothing and cannot
    // replace the error being passed on.
    if (playing) StopPlaying();
    throw;
  }
  if (playing) {
    // Without a device there is nothing to play on: stop rather than stay paused.
    if (opened)
      MidiDriver->SetSuspend(false);
    else
      StopPlaying();
  }
  return opened;
}

QString TMidiPlayer3::MidiOutProductName(int iDevice) const {
  if (iDevice < 0 || iDevice >= FMidiOutDevices) return {};
  return FMidiOutNames.value(iDevice);
}

void TMidiPlayer3::ResetDevice(TMIDIMode Mode) {
  // The opened name doubles as the test for an open device: SelectMidiOut sets it after a
  // successful Open and clears it after Close.
  if (!FOpenedMidiOut.isEmpty()) MidiDriver->ResetDevice(Mode);
}

void TMidiPlayer3::SetMasterVolume(uint8_t MSB, uint8_t LSB) {
  if (!FOpenedMidiOut.isEmpty()) MidiDriver->SetMasterVolume(MSB, LSB);
}

void TMidiPlayer3::SetChannelFader(int Channel, uint8_t Value, TFaderType Fader) {
  if (!FOpenedMidiOut.isEmpty()) MidiDriver->SetChannelFader(Channel, Value, Fader);
}

void TMidiPlayer3::PostNRPN(uint8_t Coarse, uint8_t Fine, uint8_t Value) {
  MidiDriver->PostNRPN(Coarse, Fine, Value);
}

void TMidiPlayer3::AssignInstrument(int Channel, const TInstrument& Instrument) {
  if (Channel > 15) return;
  MidiDriver->AssignInstrument(Channel, Instrument);
}

void TMidiPlayer3::SkipExclusiveMsg(bool Skip) {
  MidiDriver->SkipExclusiveMsg(Skip);
}

// ---- File ----

bool TMidiPlayer3::OpenFile(const QString& FileName) {
  ZT_ASSERT_GUI_THREAD();
  if (FPlaying || !FMidiFile) return false;
  // A failed read returns before the engine is given the file again, and the position fields keep
  // their values.
  if (!FMidiFile->ReadFromFile(FileName)) return false;
  // The new events: the transposition memory starts empty and every track at its start.
  MidiDriver->SetMidiFile(FMidiFile);
  MidiDriver->SetCurrentTime(0);
  FCurrentPos = MidiDriver->CurrentPos();
  FCurrentTime = MidiDriver->CurrentTime();
  return true;
}

void TMidiPlayer3::ClearMidiFile() {
  // Playback has to end before the data goes, since the engine plays from this file.
  StopPlaying();
  if (FMidiFile) FMidiFile->InvalidateMidiData();
}

// ---- Repeat section and fire position ----

bool TMidiPlayer3::SetRepeatSection(uint32_t BeginPos, uint32_t EndPos) {
  // BeginPos needs no check of its own against the length, because it is at most EndPos. Equal
  // ends are accepted.
  if (!FMidiFile || !FMidiFile->Valid() || EndPos < BeginPos || EndPos > FMidiFile->PlayTicks())
    return false;
  FBeginPos = BeginPos;
  FEndPos = EndPos;
  FRepeatSection = true;
  MidiDriver->SetRepeatSection(BeginPos, EndPos);
  return true;
}

void TMidiPlayer3::ResetRepeatSection() {
  // The old bounds stay in FBeginPos and FEndPos, but MovePosition looks at them only while this
  // flag is set.
  FRepeatSection = false;
  MidiDriver->ResetRepeatSection();
}

bool TMidiPlayer3::SetFireOnPosition(uint32_t FirePos) {
  if (!FMidiFile || !FMidiFile->Valid() || FirePos > FMidiFile->PlayTicks()) return false;
  FFirePosition = FirePos;
  MidiDriver->SetFireOnPosition(FirePos);
  return true;
}

// ---- Reports ----

void TMidiPlayer3::DoMidiEvent(int32_t Track, const TMidiEvent& Event) {
  if (OnMidiEvent) OnMidiEvent(Track, Event);
}

void TMidiPlayer3::DoGotLyrics(int32_t Track, const TMidiEvent& Event) {
  if (OnGotLyrics) OnGotLyrics(Track, Event);
}

void TMidiPlayer3::DoPosUpdate(uint32_t TimePos, uint32_t TicksPos) {
  // A report of a run already stopped would take the position back from where the
  // window has put it since.
  if (!FPlaying) return;
  FCurrentTime = TimePos;
  FCurrentPos = TicksPos;
  if (OnPosUpdate) OnPosUpdate(TimePos, TicksPos);
}

void TMidiPlayer3::DoEndOfTrack(int32_t Track, bool PlayEnd) {
  // The track's own end is reported first, while FPlaying is still as it was. At the end of the
  // song the order is OnEndOfTrack, ShowStopPressed, OnPlayEnd.
  if (OnEndOfTrack) OnEndOfTrack(Track);
  if (!PlayEnd) return;
  // The end of a run the window has stopped already is no end of the song: a pause stays
  // a pause.
  const bool wasPlaying = FPlaying;
  StopPlaying();
  if (wasPlaying && OnPlayEnd) OnPlayEnd(this);
}

void TMidiPlayer3::DoTempoChange(uint32_t Tempo) {
  if (OnTempoChange) OnTempoChange(Tempo);
}

void TMidiPlayer3::DoTimerFailed() {
  const bool wasPlaying = FPlaying;
  // Cleared before the signal and the message, so that both find the player stopped. The saved
  // value keeps a run already stopped from signalling twice.
  FPlaying = false;
  if (wasPlaying) Q_EMIT ShowStopPressed();
  ui::ShowException(kTimerFailedText);
}

int32_t TMidiPlayer3::DoArrivedAtFirePos(uint32_t TimePos, uint32_t TicksPos) {
  if (!OnArrivedAtFirePos) return 0;
  // FAction is a member and keeps its value between calls: if a handler sets 2 and a later call
  // leaves the argument alone, 2 is returned again. It starts at 0.
  OnArrivedAtFirePos(TimePos, TicksPos, FAction);
  return FAction;
}

void TMidiPlayer3::DoOutputFailed(const QString& Text) {
  try {
    // StopPlaying rethrows only after its work is done, so even with the exception swallowed the
    // player is stopped when the message appears.
    StopPlaying();
  } catch (const std::exception&) {
    // The same device failing again while its notes are switched off: one message is enough.
  }
  ui::ShowException(Text);
}

}  // namespace clefwarden::player
