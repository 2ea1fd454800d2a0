#pragma once
// The main window of Zentrillo: the one object that holds the song and the program's state.
//
// There is no song document: the song is the state of this window's controls and fields.
// Every subsystem reaches the window through the global FormMain. The class is one class, but
// its methods are defined in the folder of the subsystem whose work they start; the fields
// are grouped here by subsystem.
//
// Threads: the window and its controls belong to the GUI thread. The multimedia timers and the
// MIDI driver reach it from their own threads and hand what touches controls to the GUI thread.
#include <QCloseEvent>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "clipboard/BoxClip.h"
#include "platform/core/Indexed.h"
#include "platform/core/InstanceLock.h"
#include "song/Song.h"
#include "ui/Events.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TSpeedButton;
class TSpinBox;
class TLed;
class TScaledLayout;
class TTimer;
class TTrackBar;
}  // namespace ui
namespace arrangement {
class TClosingClick;
class TSlotLed;
}  // namespace arrangement
class IXKMIDIOut;
class QProgressBar;
namespace platform::audio {
class AudioChain;
class AudioSource;
class Capture;
class FilePlayer;
class GraphicEqualizer;
class LevelMeter;
class Mixer;
class OggPlayer;
class OggRecorder;
class Output;
class RecordMixer;
class Switch;
class VorbisEncoder;
class WavePlayer;
class WaveRecorder;
}  // namespace platform::audio
namespace platform::vst {
class Vst2Host;
class Vst3Host;
}  // namespace platform::vst
namespace midiexport {
class ExportJob;
class ScoreViewer;
}  // namespace midiexport
namespace project {
struct ProjectValue;
}  // namespace project

using platform::Indexed;

class TFormMain : public QWidget {
  Q_OBJECT
 public:
  explicit TFormMain(QWidget* parent = nullptr);
  ~TFormMain() override;

  // ---- Life cycle (shell) ----
  void FormCreate();
  void FormShow();
  // The close action: false cancels the close.
  void FormClose(bool& allowClose);
  void SpBtnCloseClick(QObject* Sender);
  void ShutDownApp();
  // The clear-only half of the project-changed rule, as closing applies it: a song without a
  // note, an audio file or a lyrics file has nothing to save. ProjChange says the rest, once an
  // edit still in its debounce is counted (CountSettlingEdit).
  void SettleProjChangeForClose();

  // Asks a Yes/No/Cancel question through the question dialog; the answer is left in DlgYes,
  // DlgNo and DlgCancel (exactly one of them is set afterwards).
  void AskQuestion(const QString& text);
  // Asks whether a save may replace the file at `path`, which exists; true for Yes. The answer
  // flags are clear again afterwards.
  bool AskReplaceFile(const QString& path);

  // The edit signal: an edit has finished, an undo snapshot is due after the debounce.
  enum class EditSignalKind {
    Plain,                  // timer on unless an undo snapshot is being loaded
    OffWhileClosing,        // also off while the project closes
    OffWhileClosingOrBeat,  // also off while the project closes or a drum beat loads
    UntouchedWhileOpening,  // timer left alone while a project is to be opened
  };
  void EditSignal(EditSignalKind kind = EditSignalKind::Plain);

  // ---- Controls of the shell ----
  // The whole content, laid out at the design size below and scaled to the window by
  // ScaledView; disabling it disables every control.
  static constexpr int kDesignWidth = 1100;
  static constexpr int kDesignHeight = 660;
  QWidget* ScaledLayout1 = nullptr;
  ui::TScaledLayout* ScaledView = nullptr;
  ui::TSpeedButton* BtnProp = nullptr;
  ui::TComboBox* CBoxStyle = nullptr;
  ui::TSpinBox* SpinBoxCh = nullptr;
  ui::TComboBox* CBoxMInstr = nullptr;
  ui::TTimer* TimerMess = nullptr;
  // The hidden twins of the properties dialog's device controls.
  QWidget* PanelTest = nullptr;
  ui::TComboBox* CBoxMOut = nullptr;
  Indexed<ui::TCheckBox*, 1, 20> CheckBoxMIn;
  ui::TComboBox* CBoxPlay = nullptr;
  ui::TComboBox* CBoxRec = nullptr;
  ui::TComboBox* CBoxSRate = nullptr;
  ui::TComboBox* CBoxBits = nullptr;
  ui::TComboBox* CBoxTest = nullptr;
  // The properties file in memory: always 60 lines once the window is shown.
  QStringList LBoxProp;
  QStringList InstrumentGroups;

  // Master MIDI controls beside the keyboard; they act on FChannel.
  ui::TTrackBar* TrackBarMPitch = nullptr;
  ui::TTrackBar* TrackBarMMod = nullptr;
  ui::TTrackBar* TrackBarMBal = nullptr;
  ui::TTrackBar* TrackBarMVol = nullptr;
  ui::TSpeedButton* BtnNotesOff = nullptr;
  // Volume sliders: the audio file (tag 0), the tracks (tag t), the recording level.
  ui::TTrackBar* TrackBarAVol = nullptr;
  Indexed<ui::TTrackBar*, 1, 12> TrackBarVol;
  ui::TTrackBar* TrackBarRecVol = nullptr;
  double AVol = 0;  // level of the audio file, 0 to 1

  // ---- Channel set-up, master controls and volumes (shell) ----
  void TrackBarMPitchChange(QObject* Sender);
  void TrackBarMModChange(QObject* Sender);
  void TrackBarMBalChange(QObject* Sender);
  void TrackBarMVolChange(QObject* Sender);
  void TrackBarMPitchKeyDown(QObject* Sender, int key);
  void TrackBarMModKeyDown(QObject* Sender, int key);
  void TrackBarMBalKeyDown(QObject* Sender, int key);
  void TrackBarMPitchClick(QObject* Sender);
  void BtnNotesOffClick(QObject* Sender);
  void TrackBarAVolChange(QObject* Sender);
  void TrackBarAVolKeyDown(QObject* Sender, int key);
  void TrackBarRecVolChange(QObject* Sender);
  void TrackBarRecVolKeyDown(QObject* Sender, int key);
  // Solo and mute of item 0 (the audio file) or 1 to 12 (the tracks, the song's).
  bool ItemSoloed(int item) const;
  bool ItemMuted(int item) const;
  // The track is muted, or silenced by another item's solo.
  bool TrackSilenced(int track) const;
  // Track 1 to 12 plays its notes at `velocity` from now on: TrVol, the timers' copy, and for
  // tracks 1 to 4 the song's velocity with it.
  void SetTrackVelocity(int track, uint8_t velocity);
  // What track 1 to 12 sounds at: its bar's rounded value, 0 while it is silenced.
  int TrackLevel(int track) const;
  // The volume channel `ch` has on the device: its track's level for channels 1 to 4, its own
  // for channel 10, -1 for a channel without a volume of its own.
  int ChannelVolume(int ch) const;
  // Sends ChannelVolume(ch) as the channel's volume controller (nothing for -1).
  void SendChannelVolume(int ch);
  // Every note and controller of the window goes through this; nothing is sent without a device.
  std::shared_ptr<IXKMIDIOut> MidiOut() const { return FMidiOut.load(); }
  // What the volume sliders set in the audio chain (defined with the audio engine).
  void SetAudioFileLevel(double level);
  void SetWaveTrackLevel(int track, double level);
  void SetRecordLevel(double level);
  // The on-screen keyboard shows no held key.
  void ResetKeys();

  // ---- Live MIDI input, on-screen keyboard, shortcuts, modes, pages (shell/) ----
  // Builds the keyboard panel, the mode buttons, the pages and the home page around PanelSeq.
  // Runs once; InstallMidiInput runs it when the window was built without it.
  void CreateKeyboardControls();
  // Live input: the driver's thread calls this for every short message of every open device.
  void DoMidiInData(int aDeviceIndex, uint8_t aStatus, uint8_t aData1, uint8_t aData2);
  // The copies of FChannel, the modes and the velocities that live input reads on the driver's
  // thread; the GUI thread refreshes them after each change.
  void SyncLiveInput();
  std::shared_ptr<struct TLiveMidiState> LiveMidi;
  // Hand the bend and the controller value to the pitch and modulation sliders.
  void PitchFromMidiIn(uint8_t data1, uint8_t data2);
  void ModulationFromMidiIn(uint8_t data1, uint8_t data2);
  // The on-screen keyboard: 73 keys, notes 24 to 96.
  QWidget* PanelKeys = nullptr;
  QWidget* PanelMSliders = nullptr;
  Indexed<class TColorButton*, 0, 127> Keys;  // empty outside 24 to 96
  void SetKeyHints();
  void MarkKey();
  void UnmarkKey();
  void EnterNotes();
  void Key24MouseDown(QObject* Sender);
  void Key24MouseUp(QObject* Sender);
  // Whether the note-entry timer runs; set by whoever owns that timer (off when unset).
  std::function<bool()> NoteEntryRunning;
  // Shortcuts: key codes as the virtual-key numbers (13 Enter, 17 Ctrl, 27 Escape, ...).
  void FormKeyDown(int key);
  void FormKeyUp(int key);
  bool KeyIsDown(int key) const;
  void SpBtnHelpClick(QObject* Sender);
  QString HelpFilePath() const;
  // Opens the guide at `path` with the desktop's viewer; says so when it cannot.
  static void OpenHelpFile(const QString& path);
  ui::TSpeedButton* SpBtnHelp = nullptr;
  QObject* KeyFilter = nullptr;
  bool DoPosChange = false;
  // Channel-select and velocity modes.
  ui::TSpeedButton* BtnChSelect = nullptr;
  ui::TSpeedButton* BtnVelocity = nullptr;
  void BtnChSelectClick(QObject* Sender);
  void EnableBtns();
  void BtnVelocityClick(QObject* Sender);
  void Velocity();
  // Pages, track control bars, home page and style.
  QWidget* PanelHome = nullptr;
  QWidget* PanelMidi = nullptr;
  class QTextBrowser* WebBrowser1 = nullptr;
  class QScrollArea* VertScrollBox1 = nullptr;
  QWidget* PanelLyrics = nullptr;
  Indexed<int, 1, 12> PanelTrackHeight;  // 26, or 48 with the control bar shown
  Indexed<QWidget*, 1, 12> PanelTrBtns;
  Indexed<ui::TSpeedButton*, 1, 12> BtnHide;
  ui::TSpeedButton* SpBtnSeqLyrics = nullptr;
  ui::TSpeedButton* BtnHome = nullptr;
  QString HomePage;
  void SpBtnSeqLyricsClick(QObject* Sender);
  void BtnHide1Click(QObject* Sender);
  void BtnHomeClick(QObject* Sender);
  void CBoxStyleChange(QObject* Sender);
  // Pause and Rec are made hidden with the page buttons; the transport row places and shows
  // them (sequencer/Transport.cpp). The track and undo buttons follow.
  ui::TSpeedButton* SpBtnPause = nullptr;
  ui::TSpeedButton* SpBtnRec = nullptr;
  ui::TSpeedButton* SpBtnUndo = nullptr;
  ui::TSpeedButton* SpBtnRedo = nullptr;
  Indexed<ui::TSpeedButton*, 1, 4> SpBtnTrack;
  ui::TSpeedButton* BtnCh10 = nullptr;
  void SpBtnPauseClick(QObject* Sender);
  void AddLyricTiming();
  // The transport LEDs (play, pause, stop) and the record LED.
  void ShowTransportLeds(bool play, bool pause, bool stop);
  void SwitchRecLedOff();
  // ---- end of the keyboard and pages section ----

  // ---- Sequencer: step clock, track voices, tempo, strumming, note-entry cursor
  // (sequencer/) ----
  // Threads: everything here runs on the GUI thread except the OnTimer handlers of the
  // multimedia timers, which hand their work to it (the step clock and the chord strums send
  // their notes on their own timer threads and hand the rest over).
  //
  // The step clock and its ready flag. Kesz is the one hand-shake with the timer thread:
  // the timer takes it with one atomic test-and-clear and queues the tick; the tick stores
  // it once at its end. Write it through StoreKesz while the clock may run.
  class TSeqTimer* TimerBPM = nullptr;         // Tag: tick of the box, 0 lead-in, 1 to 32
  class TSeqTimer* TimerStop = nullptr;        // ends a repeated song: Stop on its third event
  class TSeqTimer* TimerAddNote = nullptr;     // note-entry cursor, Tag: position 1 to 128
  class TSeqTimer* TimerClock = nullptr;       // elapsed-time clock, Tag: 200 ms periods
  Indexed<class TSeqTimer*, 1, 4> TimerChord;  // Tag: stage of the strum
  void TimerBPMTimer(QObject* Sender);
  void SequencerTick();
  // The next tick's notes leave on the timer's thread, from a value of what the tick needs of
  // the window that the GUI thread keeps (sequencer/StepAhead.h); the GUI thread does the
  // rest of the tick when it gets to it.
  std::shared_ptr<class TStepAhead> StepAhead;
  int64_t TicksRun = 0;  // ticks run since the clock was last reset
  struct TStepContext CurrentStepContext();
  void KeepStepContext();
  void SendStepSound(const struct TStepContext& context);  // any thread
  // Set while a tick hands a cell's key to the key box: the tick has silenced the track.
  bool StepHandsKeyOver = false;
  void StoreKesz(bool ready);
  // The least the transport needs: start the clock from where it stands, and the position
  // of a stopped song (clock off, lead-in next, slot 1, no count, chords idle).
  void StartStepClock();
  void ResetPlayPosition();
  void TimerStopTimer(QObject* Sender);
  bool SeqStop = false;
  // Ticks counted in a repeated song, and its length in boxes and ticks.
  int32_t TotBoxes = 0;
  int32_t TotCells = 0;
  // The 32 step lights, four per box; and the song's progress.
  class TStepLights* StepLights = nullptr;
  class QProgressBar* ProgrBarSeqPlay = nullptr;

  // The song arrangement's slots, box buttons, song length, repeat and delay are in their own
  // section below (compose/arrangement).

  // Track voices. dP[1..4] is the note of a melodic track, dP[5..12] a drum key; TrVol the
  // velocity; AddLow/AddHigh the thirds of a chord.
  Indexed<bool, 1, 4> Chord;
  // The chord setting of each melodic track as the chord timers read it on their threads (2
  // four notes, any other value three): a copy of the song's, written with it.
  Indexed<std::atomic<int>, 1, 4> PanelBtnChordTag;
  void SetChordSetting(int track, int setting);
  // The chord button shows the song's setting of the track, which the track plays from its next
  // note on; a setting without a look (before start-up's first step) leaves the button as it is.
  void ShowChordSetting(int track);
  uint8_t ShownKey = 0;
  std::atomic<bool> Tr3AltChord{false};
  void PlayTrackStep(int track);  // tracks 1 to 4
  // The two halves of a track's step: its sound (any thread; dP[track] holds its note) and
  // what the window shows of it (GUI thread).
  void SoundTrackStep(int track, bool chord, bool major);
  void ShowTrackStep(int track, bool chord);
  void SendDrumNote(int track);  // any thread
  void SilenceTrack(int track);  // tracks 1 to 4
  void StopTrack(int track);     // tracks 1 to 4: also resets the keyboard
  void NotesOffCh1to4();
  void HighlightKey();
  void StopAllSound();
  // What the voices need of the audio engine (wired by its owner).
  bool HasWaveSample(int track);
  // Any thread; a track without a loaded sample has nothing to restart.
  void RestartWaveSample(int track);  // from time 0
  void StopWaveSample(int track);
  void SilenceWaveChain(int track);  // player off, mixer stopped, queued audio discarded

  // Chord strumming: one stage per event of TimerChord[track], on that timer's thread.
  void TimerChord1Timer(int track);
  void HighlightChordKey(int track, uint8_t note);

  // Tempo: 40 to 220 BPM in steps of 0.5.
  ui::TSpinBox* UpDownBPM = nullptr;
  uint16_t Interval = 0;  // tick interval in ms
  class QLabel* LblTime = nullptr;
  void UpDownBPMChange(QObject* Sender);
  void UpDownBPMDblClick(QObject* Sender);
  void UpDownBPMKeyUp(QObject* Sender);
  void TimerClockTimer(QObject* Sender);
  void ShowClock(int periods);

  // Note entry: the pressed button chooses the track whose pending cell follows the song.
  Indexed<ui::TSpeedButton*, 1, 4> SpBtnKeyBrd;
  void TimerAddNoteTimer(QObject* Sender);
  void MoveNoteEntryCursor();
  std::atomic<bool> cursorQueued_{false};

  void CreatePlayControls(QWidget* parent);
  // ---- end of the sequencer section ----

  // ---- Transport: play, pause, stop, solo and mute (sequencer/) ----
  // Play, Pause and Stop are SpBtnPlayClick, SpBtnPauseClick and SpBtnStopClick.
  void StopReset();  // the song displays back to their stopped look
  // Places Pause and Rec beside Play and Stop, with the four LEDs (a click on an LED runs its
  // button's handler); Play, Pause and Stop are one button group.
  void CreateTransportControls(class QBoxLayout* row);
  ui::TLed* ILLedPlay = nullptr;
  ui::TLed* ILLedPause = nullptr;
  ui::TLed* ILLedStop = nullptr;
  ui::TLed* ILLedRec = nullptr;
  void SetRecLed(bool on);  // ILLedRec: on while a recording runs
  // The three looks of the transport: the pressed buttons and the LEDs together.
  enum class TransportLook { Playing, Paused, Stopped };
  void ShowTransportLook(TransportLook look);
  // Solo and mute of the audio file (tag 0) and the tracks (tag t); the state is the image.
  void SpBtnSoloAClick(QObject* Sender);
  void SpBtnMuteAClick(QObject* Sender);
  void ApplySolo();  // on Solonr
  void ApplyMute();  // on MuteNr
  // The buttons show the tracks' solo and mute as the song holds them and the audio file's as
  // given, and every level follows: what a load does once it has written the song. One item at
  // most is soloed, and a muted item is not: of several solos, the last item's holds.
  void ShowSoloAndMute(bool audioSolo, bool audioMute);
  // The audio file and every track sound at their bars' levels, or not at all while silenced.
  void ApplyLevels();
  // Tests follow the waiting work that Stop continues: each step's name before it runs.
  std::function<void(const QString& step)> OnTransportStep;
  // ---- end of the transport section ----

  // ---- Audio file, wave samples, lyric timing and its highlight, equalizer
  // (sequencer/audiofile/) ----
  bool PlayingA = false;            // the audio file is playing
  bool PlayAKar = false;            // the open audio file has lyric timing
  bool WillOpenA = false;           // an audio file waits for Stop before it is opened
  ui::TTimer* TimerAKar = nullptr;  // the 5 ms lyric highlight
  ui::TTrackBar* TrackBarPlayPos = nullptr;
  ui::TSpeedButton* SpBtnCloseA = nullptr;
  QStringList LBoxAddData;   // timing lines that the highlight consumes while the file plays
  QStringList LBoxDataCopy;  // their kept copy, restored by Stop
  void CreateAudioFileControls(QWidget* parent);
  void SpBtnCloseAClick(QObject* Sender);
  // What the transport asks of the audio file and of the samples of tracks 9 and 10.
  void PlayAudioFile();   // resume a paused file or start it from the beginning, with highlight
  void PauseAudioFile();  // highlight off, players paused, switches off
  void StopAudioFile();   // players rewound and off, highlight and timing lines back at the start
  void ResumeWaveSamples();
  void PauseWaveSamples();
  void StopWaveSamples();  // both sample players off and their outputs flushed
  // Stop with a lyric-timing run in progress: the run ends, its timing file is written.
  void EndLyricTimingRun();
  // Open and close: the audio file (Tag 0) and the wave samples of tracks 9 and 10 (Tag 9, 10).
  ui::TSpeedButton* SpBtnOpenA = nullptr;
  Indexed<ui::TSpeedButton*, 9, 10> SpBtnOpenWave;   // SpBtnOpen9, SpBtnOpen10
  Indexed<ui::TSpeedButton*, 9, 10> SpBtnCloseWave;  // SpBtnClose9, SpBtnClose10
  Indexed<class QLabel*, 9, 10> LblWave;             // the samples' file names
  class QLabel* LblPlayFile = nullptr;
  ui::TLed* LedAudio = nullptr;  // on while an audio file is loaded
  ui::TSpeedButton* SpBtnRemove = nullptr;
  ui::TSpeedButton* SpBtnEQReset = nullptr;
  // The drum-sound lists of tracks 5 to 12 (item k is key 27 + k), made with the tracks'
  // controls; the samples of tracks 9 and 10 disable theirs. Null until they exist.
  Indexed<ui::TComboBox*, 5, 12> CBoxDrum;
  QString OpenAudioDlgFileName;  // the open dialogs' file names
  QString OpenWaveDlgFileName;
  void SpBtnOpenAClick(QObject* Sender);
  void OpenAudioFile();  // sOrigFile; only the close command calls it
  void TrackBarPlayPosChange(QObject* Sender);
  // The players' events, on the GUI thread.
  void ALDSAudioPlayerProgress(int64_t StartSample, int64_t EndSample, int64_t CurrentSample);
  void ALOggPlayerProgress(int64_t StartSample, int64_t EndSample, int64_t CurrentSample);
  void ALDSAudioPlayerStop();
  void ALOggPlayerStop();
  void TimerAKarTimer(QObject* Sender);
  void SpBtnRemoveClick(QObject* Sender);
  void SpBtnEQResetClick(QObject* Sender);
  // The timed lyrics of sOrigFile, loaded as it opens; false when the save question was
  // cancelled (the audio file is closed again then).
  bool LoadLyricTiming();
  void DropLyricTiming();  // the close command: the file stays on disk
  void SplitTimingHeader(const QString& Line);
  // The audio positions as the timing lines count them: samples, or 1000 x Ogg packets.
  int64_t AudioTimingPosition() const;
  int64_t AudioTimingLength() const;  // iAudioLength, or 1000 x iOggSampCnt (32 bits)
  // The timing file on disk was written by the run now ending: only then may the run's
  // failure delete it (a file made for another length stays).
  bool TimingFileWritten = false;
  // ---- end of the audio-file section ----

  // ---- Lyrics text editor and the lyric-timing run (sequencer/lyrics/) ----
  class QPlainTextEdit* MemoATxt = nullptr;
  bool TextModified = false;  // the lyrics text changed since it was loaded or saved
  // Builds the lyrics page (PanelLyrics): its button row and the editor.
  void CreateLyricsControls(QWidget* parent);
  QWidget* PanelTextBtns = nullptr;  // the lyrics page's button row; the timing buttons join it
  ui::TSpeedButton* SpBtnOpenTxt = nullptr;
  ui::TSpeedButton* SpBtnSaveTxt = nullptr;
  ui::TSpeedButton* SpBtnCloseTxt = nullptr;
  ui::TSpeedButton* SpBtnCopyTxt = nullptr;
  ui::TSpeedButton* SpBtnCutTxt = nullptr;
  ui::TSpeedButton* SpBtnPasteTxt = nullptr;
  ui::TSpeedButton* SpBtnUndoText = nullptr;
  ui::TSpeedButton* SpBtnDelTxt = nullptr;
  ui::TSpeedButton* SpBtnAdd = nullptr;
  bool WillLoadText = false;   // after the next save, load sNewTxtName
  bool WillCloseText = false;  // after the next save, close the text
  // The encoding the text carries (lyrics::TextEncoding): that of the file it was read from.
  int LyricsEncoding = 0;
  void MemoATxtChange(QObject* Sender);
  void SpBtnOpenTxtClick(QObject* Sender);
  void SpBtnSaveTxtClick(QObject* Sender);
  void SpBtnCloseTxtClick(QObject* Sender);
  // Writes the editor's rows to sTxtFileName, then a pending load or close. False, with a
  // message and nothing pending carried out, when the file could not be written.
  bool SaveText();
  // The save dialog for the text (".txt" forced). False when cancelled or not written.
  bool SaveTextAs();
  void SpBtnCopyTxtClick(QObject* Sender);
  void SpBtnCutTxtClick(QObject* Sender);
  void SpBtnPasteTxtClick(QObject* Sender);
  void SpBtnUndoTextClick(QObject* Sender);
  void SpBtnDelTxtClick(QObject* Sender);
  // The Add command: tidies the text into pieces and opens the "Add lyrics" dialog.
  void SpBtnAddClick(QObject* Sender);
  // ---- end of the lyrics section ----

  // ---- VST effect loader (sequencer/vst/) ----
  void BringEffectEditorsForward();  // Play shows the open effect editors again
  void CreateVstControls(QWidget* parent);
  ui::TSpeedButton* SpBtnOpenVST = nullptr;
  ui::TSpeedButton* SpBtnCloeVST = nullptr;
  ui::TSpeedButton* SpBtnHelp2 = nullptr;
  ui::TLed* LedVST = nullptr;  // on while an effect is in the chain
  // The open dialog's file name: the plug-in file, kept while its effect is in the chain.
  QString OpenVstEffDlgFileName;
  bool Vst3 = false;         // the last file opened is a VST 3 plug-in
  bool WillOpenVst = false;  // the close opens the newly chosen file next
  bool NotSup = false;       // the VST 2 plug-in's category is not an effect's
  // The hosts (owned by VstHosts; null after ClearVstHostRefs).
  platform::vst::Vst2Host* ALVST2EffHost = nullptr;
  Indexed<platform::vst::Vst3Host*, 1, 20> ALVst3EffHost;
  std::shared_ptr<struct TVstHosts> VstHosts;
  void SpBtnOpenVSTClick(QObject* Sender);
  void SpBtnCloeVSTClick(QObject* Sender);
  void SpBtnHelp2Click(QObject* Sender);
  void CheckVST2Category();
  // ---- end of the effect section ----

  // ---- Audio recording (sequencer/recording/) ----
  void SpBtnRecClick(QObject* Sender);
  void StopRecording();
  // The chosen recording file is the file open in one of the audio players.
  bool RecordFileIsOpenAudioFile();
  // Play with a recording armed: recording format, the recorder of its kind, capture started,
  // as steps on timers that leave the GUI thread free between them.
  void StartArmedRecording();
  // A recording's start is under way while the song plays.
  bool RecordingStarting() const { return recordingStart_ != 0; }
  // Its steps still waiting do nothing (Stop, Pause, the end of the recording).
  void GiveUpRecordingStart();
  // Pause: both recorders disabled; the file stays named.
  void DisableRecorders();
  // A recording is set up: one of the recorders has a file name.
  bool RecordingSetUp() const;
  // Properties confirmed while playing: the recording stops and its file is deleted.
  void DropRecordingForProperties();
  // The recording panel (the chosen file's name in LblMess) and the Rec button's handler.
  void CreateRecordingControls(QWidget* parent);
  QWidget* PanelAudioRec = nullptr;
  class QLabel* LblMess = nullptr;
  QString SaveRecDlgFileName;  // the recording save dialog's file name, as the user chose it
  QString RecFolder;           // where the save dialog opens: the folder of the last choice
  int recordingStart_ = 0;     // the start under way, 0 when none
  int recordingStarts_ = 0;    // starts so far, so a given-up start's steps know themselves
  void StartRecordingWhilePlaying(bool checkOpenFile);
  void AfterRecordingPause(int ms, std::function<void()> next);
  // ---- end of the recording section ----

  // ---- Properties file and devices (shell) ----
  void ReadPropFile();
  void CBoxMOutChange(QObject* Sender);
  void SetMidiInDevices();
  void CBoxPlayChange(QObject* Sender);
  void CBoxRecChange(QObject* Sender);
  void CBoxSRateChange(QObject* Sender);
  void CBoxBitsChange(QObject* Sender);
  void BtnPropClick(QObject* Sender);
  void PropertiesOK();
  void TimerPropTimer(QObject* Sender);
  ui::TTimer* TimerProp = nullptr;
  void TimerMessTimer(QObject* Sender);
  QString PropertiesFilePath() const;
  // What the twins' handlers do to the devices (defined with the device layers).
  void OpenMidiOut(int device);
  void OpenPlaybackDevice(const QString& name);
  void SelectCaptureDevice(const QString& name);
  // 0 leaves that part of the capture format as it is.
  void SetCaptureFormat(uint32_t sampleRate, uint8_t bits);
  // Live MIDI input and the keyboard's hints, installed at show time.
  void InstallMidiInput();
  // Channel set-up of the channel in SpinBoxCh, and the volume bars' handlers.
  void DoChChange();
  void RunVolumeHandlers();
  ui::TSpeedButton* SpBtnPlay = nullptr;
  ui::TSpeedButton* SpBtnStop = nullptr;
  ui::TSpeedButton* SpBtnSaveProj = nullptr;
  ui::TSpeedButton* SpBtnClose = nullptr;

  // ---- Fields of the shell (start-up and shut-down) ----
  QString sAppName;
  QString sTempDir;
  bool FrmMainReady = false;
  bool FrmPropReady = false;
  bool ChooseProp = false;
  bool LoadStartFile = false;
  bool NotWriteUndo = false;
  // Read by live MIDI input on the driver's thread.
  std::atomic<bool> WillCloseApp{false};
  // The step clock's hand-shake with the timer thread (StoreKesz).
  std::atomic<bool> Kesz{false};
  // The GUI thread's part of a tick the timer's thread took.
  void RunHandedOverTick();
  bool PropPlaying = false;
  bool PropOKStop = false;
  bool PropCancel = false;
  bool DlgYes = false;
  bool DlgNo = false;
  bool DlgCancel = false;

  // The output device every note goes through; swapped atomically by the device selection.
  std::atomic<std::shared_ptr<IXKMIDIOut>> FMidiOut;
  uint8_t FChannel = 1;

  // ---- The audio chain (platform/audio/AudioChain.h), under the names of its components ----
  std::unique_ptr<platform::audio::AudioChain> Audio;
  platform::audio::Output* ALAudioOut = nullptr;
  platform::audio::Output* ALAudioOut9 = nullptr;
  platform::audio::Output* ALAudioOut10 = nullptr;
  platform::audio::Mixer* ALAudioMixer = nullptr;
  platform::audio::Mixer* ALAudioMixer9 = nullptr;
  platform::audio::Mixer* ALAudioMixer10 = nullptr;
  platform::audio::FilePlayer* ALDSAudioPlayer = nullptr;
  platform::audio::Switch* ALAudioSwitch = nullptr;
  platform::audio::OggPlayer* ALOggPlayer = nullptr;
  platform::audio::Switch* ALOggSwitch = nullptr;
  platform::audio::GraphicEqualizer* ALGraphicEQ = nullptr;
  platform::audio::LevelMeter* ALPPMPlayMeter = nullptr;
  platform::audio::LevelMeter* ALPPMRecMeter = nullptr;
  platform::audio::WavePlayer* ALWavePlayer9 = nullptr;
  platform::audio::WavePlayer* ALWavePlayer10 = nullptr;
  platform::audio::Capture* ALAudioIn = nullptr;
  platform::audio::RecordMixer* ALAudioRecMixer = nullptr;
  platform::audio::VorbisEncoder* ALVorbisCompressor = nullptr;
  platform::audio::WaveRecorder* ALWaveLogger = nullptr;
  platform::audio::OggRecorder* ALOggLogger = nullptr;
  QProgressBar* GaugeAVol1 = nullptr;
  QProgressBar* GaugeAVol2 = nullptr;
  QProgressBar* GaugeRecVol1 = nullptr;
  QProgressBar* GaugeRecVol2 = nullptr;
  void ALPPMPlayMeterValueChange(int AChannel, double AValue, double AMin, double AMax);
  void ALPPMRecMeterValueChange(int AChannel, double AValue, double AMin, double AMax);
  // Mixes the built-in synthesizer into the main output (once it exists).
  void ConnectSynthToOutput();

  // ---- Fields of the audio and recording settings ----
  uint32_t iSampleRate = 0;
  uint8_t iBits = 0;
  QString sRExt;
  QString sRecFileName;
  QString SaveRecFilter;  // filter of the recording file's save dialog
  bool Recording = false;
  std::atomic<bool> ClosingRec{false};  // read by live MIDI input on the driver's thread
  bool Paused = false;
  bool AddProgress = false;
  bool Mata = false;
  QString sOrigFile;
  QString sNewAFile;
  QString sNewExt1;
  QString sExt1;
  uint8_t iVst3Nr = 0;

  // ---- Controls of the tracks (composition tools) ----
  Indexed<ui::TComboBox*, 1, 4> CBoxInstrTr;
  void CreateComposeControls(QWidget* parent);
  void CBoxInstrTr1Change(QObject* Sender);
  // The roots of the melodic tracks taken from their lists at show time.
  void TakeTrackRoots();
  // The chord buttons' and drum lists' handlers, run once while the properties are applied.
  void RunTrackSoundHandlers();
  // Presses the percussion button: channel 10 selected and set up.
  void SelectPercussionChannel();
  // Shows a track button (1 to 4, or 10 for percussion) pressed and selected, the others of
  // its group released, without running its handler.
  void ShowTrackButtonPressed(int track);
  // The rest of the track controls; the handlers serve every track, by the sender's Tag.
  // The chord buttons sit on the panels PanelBtnChord<t>, whose tag is PanelBtnChordTag[t].
  Indexed<ui::TSpeedButton*, 1, 4> SpBtnChord;
  void SpBtnChord1Click(QObject* Sender);
  void SpBtnKeyBrd1Click(QObject* Sender);  // the note-entry buttons SpBtnKeyBrd
  void CBoxDrum5Change(QObject* Sender);    // the percussion-sound boxes CBoxDrum
  void SpBtnTrack1Click(QObject* Sender);   // SpBtnTrack1 .. 4 and BtnCh10
  void CBoxKey1Change(QObject* Sender);
  // Puts each track's controls into its control bar once the bars exist.
  void PlaceTrackControls();

  // ---- Song arrangement: slots, box buttons, song length, repeat and delay
  // (compose/arrangement/) ----
  // GUI thread only; the step clock's tick reads and writes the slots there too.
  //
  // The song's slots (song/Song.h): slot k plays box Song.Slot[k].Box and its light shows
  // Song.Slot[k].Led. The edits and lights on PanelManEdit and PanelManLed draw them: after
  // changing boxes run UpdateSongLength, after changing lights run RepaintSlotLights (the
  // handlers here do both themselves).
  // The song also holds the 2048 note cells, Song.Cells, which GridPanel draws; their colours
  // are the one part that other threads read (song/NoteCells.h).
  song::Song Song;
  uint8_t SelSlot =
      song::kNoSlot;   // index of the slot clicked last; kNoSlot: no box button awaited
  uint8_t SelBox = 0;  // index of the box button pressed last
  // The manager panel: the button row above the slot edits and the slot lights. Other
  // commands of the manager row (the box clipboard's buttons) go into PanelManagerBtns.
  QWidget* PanelManager = nullptr;
  QWidget* PanelManagerBtns = nullptr;
  QWidget* PanelManEdit = nullptr;
  QWidget* PanelManLed = nullptr;
  Indexed<class QLineEdit*, 1, 60> SlotEdits;       // "Edit1" .. "Edit60", read-only
  Indexed<arrangement::TSlotLed*, 1, 60> SlotLeds;  // "Led1" .. "Led60", tags 0 .. 59
  Indexed<ui::TSpeedButton*, 1, 8> SpBtnBox;        // tags 0 .. 7
  // SpBtnRpt shows the song's repeat count (Song.Settings.repeat; 0 or below loops until
  // stopped), SpBtnDly its delay, the seconds added to the shown length. SpBtnLength only shows
  // the length.
  ui::TSpeedButton* SpBtnRpt = nullptr;
  ui::TSpeedButton* SpBtnDly = nullptr;
  ui::TSpeedButton* SpBtnLength = nullptr;
  arrangement::TClosingClick* SpBtnRptClosing = nullptr;
  arrangement::TClosingClick* SpBtnDlyClosing = nullptr;
  void CreateArrangementControls(QWidget* parent);
  void Led1Click(QObject* Sender);     // every slot light, by its Tag
  void Led1DblClick(QObject* Sender);  // every slot light, by its Tag
  void SpBtnBox1Click(QObject* Sender);
  void SpBtnRptClick(QObject* Sender);
  void SpBtnRptDblClick(QObject* Sender);
  void SpBtnDlyClick(QObject* Sender);
  void SpBtnDlyDblClick(QObject* Sender);
  // The repeat and delay buttons show the song's values, and the song's length follows them.
  void ShowRepeatAndDelay();
  // No slot of 2 to 60 shows as selected; slot 1 and SelSlot stay.
  void DeselectSlots();
  // SelManBxs, TotBoxes, TotCells, the progress bar's maximum and the length display from the
  // slots, the repeat count, the delay and the tick interval; the slot edits show their texts.
  void UpdateSongLength();
  // The slot lights show the values of Led.
  void RepaintSlotLights();
  // ---- end of the arrangement section ----

  // ---- Fields of the tracks and channels ----
  // Written on the GUI thread (SetTrackVelocity), read by the chord timers and live MIDI input
  // on theirs; a song fading out at its end lowers these, not the song's.
  Indexed<std::atomic<uint8_t>, 1, 12> TrVol;  // note velocity per track, 0 while muted
  // The pans, modulations and channel 10's volume are the song's (Song.Settings).
  int16_t SelChVol = 0;
  // The programs the channels have on the device, and those of channels 1 to 4 kept aside while
  // channel select is on. After changing either, or the channel selection, KeepSongPrograms.
  Indexed<uint8_t, 1, 16> iChInstr;
  Indexed<uint8_t, 1, 4> iSantChInstr;
  void KeepSongPrograms();
  // The chord timers read these on their threads.
  Indexed<std::atomic<uint8_t>, 1, 4> AddLow;   // first chord interval of track t (Add<t>1)
  Indexed<std::atomic<uint8_t>, 1, 4> AddHigh;  // second chord interval of track t (Add<t>2)
  Indexed<std::atomic<uint8_t>, 1, 12> dP;      // note played now per track
  uint8_t NoteNr = 0;
  uint8_t PlayedBox = 0;
  uint8_t SelManBxs = 0;
  uint8_t MuteNr = 0;
  uint8_t Solonr = 0;
  uint8_t Lnr = 0;
  uint8_t iTrImp = 0;
  uint32_t CellCount = 0;  // ticks played in a repeated song

  // ---- Solo and mute buttons (sequencer): they show the song's solo and mute of the tracks;
  // the audio file's state is the image index ----
  ui::TSpeedButton* SpBtnMuteA = nullptr;
  Indexed<ui::TSpeedButton*, 1, 12> SpBtnMute;  // 11 sounding, 12 muted
  ui::TSpeedButton* SpBtnSoloA = nullptr;
  Indexed<ui::TSpeedButton*, 1, 12> SpBtnSolo;  // 10 off, 9 soloed

  // ---- Controls of the audio file, lyrics and equalizer (sequencer) ----
  ui::TTrackBar* TrackBarASync = nullptr;
  ui::TComboBox* ColorBoxTxt = nullptr;
  ui::TComboBox* ComboBox1 = nullptr;
  Indexed<ui::TTrackBar*, 1, 10> TrackBar;  // equalizer bands
  void CreateSequencerControls(QWidget* parent);
  void TrackBarASyncChange(QObject* Sender);
  // The arrow keys held down move the lyric timing offset by 1000 samples each.
  void TrackBarASyncKeyDown(QObject* Sender, int key);
  void TrackBar1Change(QObject* Sender);
  void ComboBox1Change(QObject* Sender);
  void ColorBoxTxtChange(QObject* Sender);

  // ---- Fields of the audio file and lyrics ----
  // The open file's sample count as it opened; the decoder may count a few samples more or
  // less once it has played to the end, and timing files must keep matching.
  int64_t iAudioLength = 0;
  long double imSec = 0;
  uint32_t iWLng = 0;
  uint32_t iCorr = 0;
  uint32_t iTxtCount = 0;
  uint32_t iOggSampCnt = 0;
  int32_t iPlayedTxt = 0;
  int64_t iWavPos = 0;
  int64_t iOggCurSamp = 0;
  QString sSampCount;
  QString sAddIndex;
  QString sTxtCount;
  QString sWCount;
  QString sTotCount;
  QString sTxtFileName;
  QString sOldTxtName;
  QString sNewTxtName;

  // ---- Grid: cells, their routines and the panel that draws them (grid/) ----
  QWidget* PanelSeq = nullptr;
  bool CellUsed = false;
  void CreateGridControls(QWidget* parent);
  // The widget inside PanelSeq that draws the song's cells (Song.Cells) and listens to their
  // colour changes.
  class TGridPanel* GridPanel = nullptr;
  // The selector of the grid routines: the cell (for MarkCellPending the pending index) that
  // the next routine works on. The used scan and ClearAllCells leave it at 2047.
  uint16_t CellNr = 0;
  // Click and double-click handlers of every cell; the tag is the cell's number.
  void a1Click(int cellTag);
  void a1DblClick(int cellTag);
  void ToggleCell();
  void ClearCell();
  void MarkCellPending();
  void ResetPendingCellsTr(int track);  // tracks 1 to 4
  void ToggleTrackCells(int track);     // tracks 5 to 12
  void SetCellNote();
  // The key boxes of tracks 1 to 4 (made with the track controls in compose/; item 0 "Major",
  // 1 "Minor"; a missing one reads as major) and the click handler of the box panels (the
  // clipboard's PanelTr1Box1Click and PanelTr5Box1Click).
  Indexed<class QComboBox*, 1, 4> CBoxKey;
  std::function<void(int boxTag)> BoxPanelClick;
  // ---- end of the grid section ----

  // ---- Box clipboard: copy and paste modes, the clipboard and the box panel clicks
  // (clipboard/) ----
  // GUI thread only. CopyBox and PasteBox follow the buttons through UpdateCopyPasteButtons and
  // the held Ctrl and Insert keys through FormKeyDown and FormKeyUp; nothing else writes them.
  // In copy mode a click on a box (its cells too) copies it into BoxClip; in paste mode it pastes
  // BoxClip into the box (when the kinds match) and ends with the edit signal; with both modes
  // on it does both. Only a copy writes BoxClip, which outlives every project.
  bool CopyBox = false;
  bool PasteBox = false;
  clipboard::TBoxClip BoxClip;
  // Copy and Paste on PanelManagerBtns: pressing one releases the other; image 34 shows the
  // mode on, 33 off.
  QWidget* PanelBtnCopy2 = nullptr;
  QWidget* PanelBtnPaste2 = nullptr;
  ui::TSpeedButton* SpBtnCopy = nullptr;
  ui::TSpeedButton* SpBtnPaste = nullptr;
  void CreateClipboardControls();
  void SpBtnCopyClick(QObject* Sender);
  void SpBtnPasteClick(QObject* Sender);
  // Both mode flags from the buttons' pressed states, with the images to match.
  void UpdateCopyPasteButtons();
  // The grid takes the modes as the flags stand: a click on a box is its box panel's while a
  // mode is on. Called by whatever sets the flags.
  void ShowBoxModes();
  // What Reset does to the modes: a pressed Copy, then a pressed Paste, is released and the
  // flags follow; without a pressed button the flags stay as the keys set them.
  void ReleaseCopyPasteButtons();
  // The box panels' click handlers, by the panel's tag (0..95): PanelTr1Box1Click serves the
  // panels of tracks 1 to 4, PanelTr5Box1Click those of tracks 5 to 12.
  void PanelTr1Box1Click(int boxTag);
  void PanelTr5Box1Click(int boxTag);

  // ---- Fields of the project files and undo ----
  ui::TTimer* TimerChanging = nullptr;
  class QLabel* LblProj = nullptr;  // "Project : Song.ztl"; the progress of a save
  QString sProjName;
  // Where the project and export file dialogs open: the open project's folder, else the demo
  // folder; and the name the MIDI export proposes (the project's, with ".mid").
  QString ProjectDialogFolder() const;
  QString ExportFileName() const;
  QString sUndoProjName;
  QString sNewProjName;
  QString sOpenedProj;
  int32_t iUndoNr = 0;
  int32_t iUndoNrMax = 0;
  // The lowest snapshot Undo may go back to: the blank song of a new history, or the song as a
  // project was opened (the blank song below it belongs to no project).
  int32_t iUndoNrFirst = 1;
  bool NewProjOpened = false;  // the next snapshot follows an open: the song counts as unchanged
  bool ProjChange = false;
  // The project-changed rule (song::HoldsWork) on the grid's cells, the audio file and the
  // lyrics file. Both update CellUsed.
  bool SongHoldsWork();
  void ApplyChangedRule() { ProjChange = SongHoldsWork(); }
  bool WriteUndoProj = false;
  bool LoadUndoProj = false;
  bool BlockUndo = false;
  bool ClosingProj = false;
  bool WillOpenProj = false;
  bool WillCloseProj = false;
  bool WillImport = false;
  bool LoadBeat = false;

  // ---- Services of the sequencer and audio (defined in sequencer/) ----
  void SpBtnStopClick(QObject* Sender);
  void SpBtnPlayClick(QObject* Sender);
  void UpdateBPM();
  void ClearVstHostRefs();
  // Stops the audio chain and the playing timers, as the second shut-down pass needs it.
  void StopAudioChain();
  // True while the step clock runs (the song plays).
  bool IsPlaying() const;
  // The 32 step lights back to their idle colour.
  void ResetStepLights();
  void StopPlayTimers();

  // ---- Services of the grid (defined in grid/) ----
  void CheckCellsUsed();
  void ClearAllCells();

  // ---- Track edits and fixed box copies (compose/) ----
  // These change cells and nothing else: no flag, no sound, no edit signal; their callers do
  // the rest. GUI thread only.
  //
  // The fixed box copy from box `source` to box `target` of one track (CopyTr<t>Box<s>To<d>).
  // Only the combinations of the copy table exist; any other does nothing and returns false.
  bool CopyTrBox(int track, int source, int target);
  // The generators' copy groups of the melodic tracks, each in its fixed order.
  enum class CopyGroup {
    FromBox1,        // 1 onto 2 .. 8 (tracks 2, 3, 4)
    AlternatingTwo,  // A B A B A B A B (tracks 1, 3, 4)
    RotatingThree,   // A B C A B C A B (track 1)
    LastBox,         // 4 onto 8 (track 1)
  };
  // False, with nothing copied, for a group the track does not use.
  bool CopyTrBoxGroup(int track, CopyGroup group);
  // The drum copies of a randomize with sequence value 1 to 5 (tracks 5 to 12).
  bool CopyDrumBoxes(int track, int sequence);
  void ClearTrack(int track);       // tracks 1 to 12
  void DivideTrack(int track);      // tracks 1 to 12
  void CheckTrackNotes(int track);  // tracks 1 to 4: writes Created[track]
  void TransposeTrack(int track);   // tracks 1 to 4: by RootDiff[track]
  Indexed<bool, 1, 4> Created;      // the track held a lime note at its last check
  Indexed<uint8_t, 1, 4> RootDiff;  // last root change in semitones, modulo 256
  // The clear and divide buttons of every track and the root boxes of the melodic tracks (97
  // items "C0" to "C8": a root runs from note 12 to 108). The handlers serve every track, by Tag.
  Indexed<ui::TSpeedButton*, 1, 12> SpBtnReset;
  Indexed<ui::TSpeedButton*, 1, 12> SpBtnDiv;
  Indexed<ui::TComboBox*, 1, 4> CBoxRoot;
  Indexed<int16_t, 1, 4> Root;
  Indexed<int16_t, 1, 4> OldRoot;
  Indexed<bool, 5, 12> Randomized;  // the drum track was filled by its randomizer
  void SpBtnReset1Click(QObject* Sender);
  void SpBtnDiv1Click(QObject* Sender);
  void CBoxRoot1Change(QObject* Sender);
  void CreateTrackEditControls(QWidget* parent);
  // ---- end of the track edits section ----

  // ---- Pattern generators and drum randomizers (compose/) ----
  // The buttons on the tracks' rows: "Melody" (track 1), "Pick" (track 2), "Chord" (track 3,
  // the form's SpBtnChord: the name SpBtnChord already holds the chord-setting buttons), "Bass"
  // (track 4) and the Randomize button of every drum track.
  ui::TSpeedButton* SpBtnMel = nullptr;
  ui::TSpeedButton* SpBtnPick = nullptr;
  ui::TSpeedButton* SpBtnChordProg = nullptr;
  ui::TSpeedButton* SpBtnBass = nullptr;
  Indexed<ui::TSpeedButton*, 5, 12> SpBtnRandom;
  // The generators' settings; only the tracks that have one hold a box (SpinWidth1, SpinWidth3,
  // SpinWidth4, SpinDens1, SpinDens4 and the drum tracks' SpinDens5 .. 12 here), the others are
  // null. Only the drum densities run code when they change (SpinDens5Change).
  Indexed<ui::TSpinBox*, 1, 4> SpinWidth;
  Indexed<ui::TSpinBox*, 1, 12> SpinDens;
  Indexed<ui::TSpinBox*, 5, 12> SpinSeq;  // the drum tracks' box orders 1 to 5
  void SpBtnMelClick(QObject* Sender);
  void SpBtnPickClick(QObject* Sender);
  void SpBtnChordClick(QObject* Sender);
  void SpBtnBassClick(QObject* Sender);
  void SpBtnRandom5Click(QObject* Sender);  // every drum track's button, by its Tag
  void SpinDens5Change(QObject* Sender);    // every drum track's density
  // A new pattern for drum track 5 to 12 from its box order and density; cells only.
  void RandomizeDrumTrack(int track);
  void CreateGeneratorControls(QWidget* parent);
  // ---- end of the generators section ----

  // ---- Beat library and the song command (compose/DrumBeatPresets.cpp, SongCommand.cpp) ----
  // Seven lists of drum-beat presets above the drum tracks ("Beat library"), item 0 a style's
  // title; a pattern loads its preset file from DrumBeatFolder() into the drum tracks, in
  // steps on the GUI thread's timers (DrumBeatPending meanwhile). One handler serves the seven
  // lists, by Tag. The Song button builds a new song from the generators and a preset.
  QWidget* Panel5_12Btns = nullptr;
  QWidget* Panel1_4Btns = nullptr;
  Indexed<QWidget*, 1, 7> PanelBeatsLib;
  Indexed<ui::TComboBox*, 1, 7> CBoxDrumBeat;
  ui::TSpeedButton* SpBtnSong = nullptr;
  QString sBeatDir;  // where DrumBeats1 .. 7 lie; empty: the program's data folder
  bool DrumBeatPending = false;
  void CreateDrumBeatControls();
  void CBoxDrumBeat1Change(QObject* Sender);
  void SpBtnSongClick(QObject* Sender);
  QString DrumBeatFolder() const;
  // The preset file of a list's item 1..n; empty for a title or an item that does not exist.
  QString DrumBeatPath(int list, int item) const;
  // The seven lists back to their titles, 1 to 7 (closing a project, undo, redo).
  void ResetDrumBeats();
  // Runs `next` once the pattern being loaded is in, or at once when none is waiting.
  void WhenDrumBeatLoaded(std::function<void()> next);

 private:
  Indexed<int, 1, 7> DrumBeatShown;  // the item each list showed after its last change
  int DrumBeatRun = 0;               // counts the loads begun; a later one drops an earlier one
  int DrumBeatPendingList = 0;
  bool HaltedForBeat = false;  // the step clock was halted for the waiting load
  std::function<void()> AfterDrumBeat;
  void QueueAfterDrumBeat(std::function<void()> next);
  void LoadDrumBeat(int list, const QString& path);
  void EndDrumBeatLoad(bool dropped);
  void RestartAfterDrumBeat();
  void RunAfterDrumBeat();
  void CreateSongButton();

 public:
  // ---- end of the beat library section ----

  // ---- Services of the project writer, undo and loader ----
  void WritePropFile();
  // The project writer and the undo snapshot writer take the song on the GUI thread and write
  // it on a thread of their own (project/ProjectWrites.h); a save's result comes back to the
  // GUI thread, which then goes on with what waited for the save.
  void WriteProjFile();
  void WriteUndoFile();
  void SaveUndoProj();
  void SaveProjAs();
  // Saves the song as the project `path`; Save As takes the name only once the file is written.
  void WriteProjFileTo(const QString& path, bool nameOnSuccess);
  // A save that did not happen: no open, close or shut-down waits for it any more.
  void DropProjectRequests();
  // Returns once every project file and snapshot asked for so far is on disk (or failed).
  void WaitForProjectWrites();
  // A project save is under way: its result has not come back yet.
  bool ProjectSaveRunning() const;
  std::shared_ptr<struct TProjectWrites> ProjectWrites;
  void CreateProjectControls(class QBoxLayout* row);
  void CloseProj();
  void SpBtnResetClick(QObject* Sender);
  void SpBtnSaveProjClick(QObject* Sender);
  void SpBtnUndoClick(QObject* Sender);
  void SpBtnRedoClick(QObject* Sender);
  void TimerChangingTimer(QObject* Sender);
  // An edit whose debounce has not ended counts for ProjChange now, as its last tick counts it.
  void CountSettlingEdit();
  // The loader (project/ProjectLoad.cpp): the file waiting in sNewProjName, in the mode the
  // request's flags give; ".pmo" files go to LoadOldProjFile.
  void LoadProjFile();
  void FinishProjectLoad(const project::ProjectValue& value, bool beat, bool undo);
  void LoadOldProjFile();
  std::shared_ptr<struct TProjectLoad> ProjectLoad;  // the waiting file, read and checked
  // What the open song had in its file (project/ProjectBaseline.h).
  std::shared_ptr<struct TProjectBaseline> ProjectBaseline;
  // The older format (project/OldProjectLoad.cpp, OldProjectSave.cpp): the waiting ".pmo" file,
  // read and checked, and the text encoding of the last one loaded, which its save keeps.
  void WriteOldProjFile();
  std::shared_ptr<struct TOldProjectLoad> OldProjectLoad;
  uint8_t OldProjEncoding = 0;
  ui::TSpeedButton* SpBtnOpenProj = nullptr;
  void SpBtnOpenProjClick(QObject* Sender);
  void AskSaveProject();
  void ImportTrackFromProject();
  // Track import (project/TrackImport.cpp): BtnImport1 .. 12 (tags 0 .. 11) on the tracks'
  // control bars import track iTrImp of another project file into the song.
  Indexed<ui::TSpeedButton*, 1, 12> BtnImport;
  QStringList LBoxImp;         // the imported file's lines, kept until the next import
  QString OpenImpDlgFileName;  // the import dialog's file name
  void CreateImportControls();
  void BtnImport1Click(QObject* Sender);
  void ImportTrack();
  // The project panel's other commands: Close, Delete, Reset, Undo and Redo, and Save As by a
  // click on the project's name (PanelProj2 and LblProj on it).
  QWidget* PanelProj2 = nullptr;
  ui::TSpeedButton* SpBtnCloseProj = nullptr;
  ui::TSpeedButton* SpBtnDeleteProj = nullptr;
  // The form's "SpBtnReset"; that member name already holds the tracks' clear buttons.
  ui::TSpeedButton* SpBtnResetProj = nullptr;
  void SpBtnCloseProjClick(QObject* Sender);
  void SpBtnDeleteProjClick(QObject* Sender);
  void PanelProj2Click(QObject* Sender);
  // Undo (-1) or Redo (+1): the nearest snapshot below or above the current one that differs
  // from the song shown, after an edit still in its debounce has taken its own snapshot.
  void StepUndo(int direction);
  QString UndoSnapshotPath(int number) const;
  // The snapshot that WriteUndoFile asks for, handed to the file thread.
  void PostSnapshot();

  // ---- Services of the MIDI export ----
  // The export panel (midiexport/ExportDriver.cpp): an export takes the song in one step,
  // builds the conductor track at once and one more stage on each tick of TimerProgress, whose
  // Tag counts the stages (0 while no export runs). SpBtnSheet exports for the score program
  // and hands the file to it, once a score program that was open has ended.
  ui::TSpeedButton* SpBtnExport = nullptr;
  ui::TSpeedButton* SpBtnSheet = nullptr;
  class QLineEdit* EditCopyRight = nullptr;
  ui::TComboBox* CBoxTimeSign = nullptr;
  class QProgressBar* AniIndicator = nullptr;  // busy while enabled
  ui::TTimer* TimerProgress = nullptr;
  ui::TSpeedButton* SpBtnTest2 = nullptr;            // on PanelTest
  std::shared_ptr<midiexport::ExportJob> ExportRun;  // the running export
  // The finished export being freed away from the GUI thread.
  std::future<void> ExportLeftovers;
  midiexport::ScoreViewer* ScoreView = nullptr;  // the score program and its list file
  bool ViewSheet = false;                        // the running export is for the score program
  void CreateExportControls(QWidget* parent);
  void SpBtnExportClick(QObject* Sender);
  void SpBtnSheetClick(QObject* Sender);
  // The user's answer to whether the lyrics saved in the score file are replaced, and the file's
  // size and time of writing when it was given.
  struct TLyricsAnswer {
    bool replace = false;
    std::pair<qint64, QDateTime> file;
  };
  // The score button's work once no score program runs: an empty song opens the score program
  // at once; a score file holding lyrics saved there is replaced only when the user says so
  // (`asked`: what was answered before the score program was ended).
  void HandOverToScore(const std::optional<TLyricsAnswer>& asked);
  void TimerProgressTimer(QObject* Sender);
  void SpBtnLengthClick(QObject* Sender);
  void SpBtnTest2Click(QObject* Sender);
  // Starts the export into `fileName`: the controls, the snapshot and the conductor track.
  void BeginExport(const QString& fileName);
  // Ends a running export at shut-down: its timer stops, no stage writes any more and a
  // waiting hand-off to the score program is given up.
  void StopExport();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QString sAppDir;
  QString sMyMusic;
  QString sDemoDir;
  QString sStrtFileName;
  QString sCloseApp;
  bool LoadDemo = false;
  bool Loading = false;
  bool DlgBox = false;
  bool ReadyClose = false;
  bool propertiesApplied_ = false;  // ReadPropFile has applied every line to the controls
  platform::InstanceLock tempLock_;
  bool shown_ = false;

  void CreateControls();
  // Puts the controls that other subsystems make into their places of the design.
  void PlaceDesignControls();
  void CreateShellControls(QWidget* parent);
  void CreateAudioChain(QWidget* gaugeParent);
  // Watches the open audio outputs: a device that goes away while open closes them and says so,
  // and the song plays on.
  ui::TTimer* TimerAudioWatch = nullptr;
  void CheckAudioOutputs();
  // Stops the audio file, the wave samples and their mixers and closes the three outputs.
  void CloseAudioOutputs();
  std::unique_ptr<platform::audio::AudioSource> synthSource_;
  bool synthConnected_ = false;
  void CreateMasterControls(QWidget* parent);
  void CenterMPitch();
  void CopyDemoProjects();
  void FillPlaybackDevices();
  void WriteBlankUndo();
  void OpenProjectAtStart(const QString& file);
  static bool ListsEqual(const ui::TComboBox* box, const QStringList& items);
  QString sAudioRuntimeVersion;
  QString OpenProjDlgFileName;  // the project open dialog's file name
};

extern TFormMain* FormMain;

// The project named on the command line: `startFile` is the last argument when its extension is
// ".ztl" in any letter case, else empty; true when any argument had that extension.
bool TakeStartFile(const QStringList& arguments, QString& startFile);

// The score program's file name.
inline const QString kScoreProgramName = QStringLiteral("Clefwarden");
