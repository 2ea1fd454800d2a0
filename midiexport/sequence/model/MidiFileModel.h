#pragma once
// The MIDI file tool without its widgets: the sequence, the song variables, the profile strings,
// the window's working fields, and the state its commands read and leave (the track selector,
// the event grid's size and selection, the log, the status texts). The tool window shows this
// state; tests drive it alone. GUI thread only; nothing is locked.
//
// The log follows one convention: "[*] " opens a step or a change, "[+] " gives a result and
// "[-] " an error that ends the operation. After a change a command rebuilds the track list when
// tracks came or went, selects a track, refills the grid, then runs CalculateEvnts and ChkButtons.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "midiexport/sequence/model/Command.h"
#include "midiexport/sequence/model/CommandState.h"
#include "midiexport/sequence/model/SongVars.h"
#include "midiexport/sequence/text/EventText.h"

class QObject;

namespace midiseq {

// The track selector `TrkCh`: one label per track; ItemIndex -1 when none is selected.
// Code changes the index through MidiFileModel::SetTrkChIndex, which runs the change handler.
struct TrackSelector {
  QStringList Items;
  int ItemIndex = -1;
};

// The event grid `Events`: row 0 holds the column titles, row r shows event r - 1 of the
// selected track. The current cell (Col, Row) is the selection the commands read.
struct EventGrid {
  static constexpr int kColumns = 5;
  static constexpr int kEventColumn = 3;
  std::vector<std::array<QString, kColumns>> Cells{1};
  int Row = 0;
  int Col = 0;

  int RowCount() const { return int(Cells.size()); }
  // Changes the number of rows; a current row past the new end moves to the last row.
  void SetRowCount(int count);
  // Selects a row; one outside the grid is refused.
  void SetRow(int row);
};

// One of the track check boxes `ClbTracks0` (all tracks) to `ClbTracks16` (tracks 0 to 15).
struct TrackCheckBox {
  QString Text;
  bool Visible = false;
  bool Checked = false;
};

// A spin box of the event editor: a floating value kept within [Min, Max].
struct RangeSpin {
  double Min = 1;
  double Max = 1;
  double Value = 1;
  void SetMin(double v);
  void SetMax(double v);
  void SetValue(double v);
  int Rounded() const;  // nearest, halves to even

 private:
  void Clamp();
};

class MidiFileModel {
 public:
  MidiFileModel() = default;
  virtual ~MidiFileModel() = default;
  MidiFileModel(const MidiFileModel&) = delete;
  MidiFileModel& operator=(const MidiFileModel&) = delete;

  // --- the sequence and its variables ---
  QByteArray Container;     // "smf", "rmi", "xmi", ...; New sets "smf"
  QByteArray EventFormat;   // layout of the track data in the container; New sets "mid"
  QByteArray EventProfile;  // the profile the events follow; New sets "mid"
  QByteArray ViewProfile;   // the profile the event grid names instruments by; New sets "mid"
  SongVarStore SongVars;
  ChunkList Chunks;
  std::vector<Command> EventBuffer;  // the window's event clipboard
  TSearchEvent SearchEvent;
  bool SongOpen = false;      // set by New, never cleared
  bool BufferFilled = false;  // set when events are copied to EventBuffer, never cleared

  // --- working fields that the export stages share ---
  std::vector<uint8_t> HexArray;
  bool NotChange = false;  // while set, the track selector's change handler does nothing
  bool Exporting = false;
  bool NoteBass = false, Note2 = false, Note3 = false, Note4 = false;
  bool AllTracks = false;
  bool StartDelay = false;
  int64_t DeltaTick = 0;
  int64_t OffTicks = 0;
  int64_t OnTicks = 0;
  int64_t DeltaX = 0;
  int32_t CurTrack = 0;
  int32_t NoteNr = 0;
  int32_t NoteNrBass = 0, NoteNr2 = 0, NoteNr3 = 0, NoteNr4 = 0;
  int32_t Velocity2 = 0;
  int32_t EmptyDelta = 0;
  int32_t CellNot = 0;
  QString TrackName;  // title of the next track that AddTrack appends
  QString MidiFileName;
  // Why the last SaveFile could not write its file, as the file system said; empty after a
  // save that worked or failed before writing.
  QString SaveError;
  // How many tracks holding channel or SysEx messages the last SaveFile left out of its file
  // (a type-0 MIDI or XMI file and a CMF file hold the selected track alone); 0 when the file
  // holds the whole song.
  int LeftOutTracks = 0;

  // --- what the window shows ---
  TrackSelector TrkCh;
  EventGrid Events;
  QStringList Log;
  QString StatusBarLbl1;  // memory estimate
  QString StatusBarLbl2;  // event count
  std::array<TrackCheckBox, 17> ClbTracks;
  // The hidden event editor's fields that the range commands touch.
  RangeSpin RangeFrom;
  RangeSpin RangeTo;
  QString BtnEditModeText = QStringLiteral("MidiEdit");
  bool ChnVisible = true, DeltaTimeVisible = true, stTicksVisible = true, stChanVisible = true;
  CommandEnabling Enabled;
  // The main window's root and key of track 1, which key signatures are named by; unset, the
  // root reads as none.
  std::function<RootKey()> ReadRootKey;

  // --- life of the window ---
  void FormCreate();
  void FormDestroy();

  // --- refreshes ---
  void AddLog(const QString& line) { Log.append(line); }
  // Sets the selector's index as code does: the change handler runs when the index changes.
  // An index that names no line selects none.
  void SetTrkChIndex(int index);
  void TrkChChange(QObject* Sender = nullptr);
  // Fits the commands to the state; the window applies the result to its controls.
  virtual void ChkButtons();
  void FillEvents(int Idx);
  QString TrackLabel(int Idx) const;
  void RefTrackList();
  void RefTrackChecks();
  void CalculateEvnts();
  uint64_t MemoryEstimate() const;

  // --- primitives: they change Chunks and the log only ---
  void AddTrack();
  void DelTrack(int Idx);
  bool DelEvent(int Trk, int Idx, bool TimeSave);
  bool DelRange(int Trk, int From, int Count, bool TimeSave);
  void LogSongInfo();
  // The time from event Idx1 to event Idx2 of track Trk; 0 when Idx2 is not above Idx1.
  // Idx1 = -1 gives the absolute time of event Idx2.
  uint64_t TimeBetween(int Trk, int Idx1, int Idx2) const;
  // Overwrites the destination event with the source event, every field included.
  void CopyEvent(int SrcTrk, int SrcIdx, int DestTrk, int DestIdx);

  // --- splits, merges, optimize (TrackSplits.cpp, Merging.cpp, Optimize.cpp) ---
  // Delays to absolute times and back, in place; wraps at 64 bits.
  static void ConvertTicks(bool RelToAbs, std::vector<Command>& Data);
  // A new untitled track with the events of the listed tracks in time order: the earlier
  // listed track first on equal times. With EOT an end of track follows at the last time.
  // The listed tracks stay as they are; numbers that name no track add nothing.
  Chunk MergeTracksUsingTicks(const std::vector<int>& Tracks, bool EOT) const;
  // Both merge the listed tracks (all when the list is empty) into the first listed one and
  // remove the others; they refresh nothing.
  void MergeTracksByTicks(const std::vector<int>& Trk);
  void MergeTracksByOrder(const std::vector<int>& Trk);
  void MSplit1Click(QObject* Sender = nullptr);
  void MSplit2Click(QObject* Sender = nullptr);
  void MMerge1Click(QObject* Sender = nullptr);
  void MMerge2Click(QObject* Sender = nullptr);
  void MOptimizeClick(QObject* Sender = nullptr);

  // --- event creation ---
  // Inserts a new event at Idx of track Trk with the track's channel and the defaults of its
  // status, every other field zero or empty; refreshes nothing. Without "InitTempo" it logs the
  // fault and inserts nothing.
  void NewEvent(int Trk, int Idx, uint8_t E, uint8_t Parm);
  // Inserts before the selected event of the selected track, then refreshes the window.
  void AddEvent(uint8_t E, uint8_t Parm);
  // The channel (0 to 15) that a new channel event of track Trk takes.
  uint8_t TrackChannel(int Trk) const;

  // --- commands ---
  void MNewClick(QObject* Sender = nullptr);
  void BAddEvntClick(QObject* Sender = nullptr);
  void BAddTrackClick(QObject* Sender = nullptr);
  void BDelEvntClick(QObject* Sender = nullptr);
  void BDelEvntTClick(QObject* Sender = nullptr);
  void BDelEvntRangeClick(QObject* Sender = nullptr);
  void BDelEvntRangeTClick(QObject* Sender = nullptr);
  void BDelTrackClick(QObject* Sender = nullptr);
  void MDelTracksClick(QObject* Sender = nullptr);

  // --- reports and the type and channel commands (ModelReports.cpp) ---
  // The length of the sequence in ticks by its "MIDIType" (see SongReports.h).
  uint64_t CalcTotalTicks() const;
  void MCalcLenClick(QObject* Sender = nullptr);
  void MStatsClick(QObject* Sender = nullptr);
  void MShowVarsClick(QObject* Sender = nullptr);
  void ChangeChannel1Click(QObject* Sender = nullptr);

  // --- the event clipboard, conversions and view profiles (ModelClipboard.cpp) ---
  // Copies Count events of track Trk from From on into EventBuffer; a range outside the track
  // changes nothing.
  void CopyBufRange(int Trk, int From, int Count);
  // Copy and Cut take the selected event: in the event column, neither the title row nor the
  // last row. Cut then deletes it with time saving.
  void PCopyClick(QObject* Sender = nullptr);
  void PCutClick(QObject* Sender = nullptr);
  // Inserts the buffer before the selected event while the event grid has the focus; the
  // buffer keeps its events.
  void PPasteClick(QObject* Sender = nullptr);
  // Hands the text of the selected cell to the system clipboard.
  void PCopyTextClick(QObject* Sender = nullptr);
  // The convert entries: the whole sequence to `Profile` where a converter knows the pair.
  void MFormatClick(const QByteArray& Profile);
  // The view entries: only the names the grid shows change.
  void MProfileClick(const QByteArray& Profile);
  // At program end: the profile texts emptied, the sequence, the buffer and the find request
  // released.
  void ReleaseModule();

  // --- saving (SaveFile.cpp, ConvertEvents.cpp and one file per writer) ---
  int Progress = 0;  // the progress bar; every writer leaves it at 0
  // Chooses container, event format and profile by the name's extension, converts the events,
  // runs the container's writer into memory and replaces the file in one piece. False, with
  // the file left as it was, when no writer ran, the writer refused or the save failed.
  bool SaveFile(const QString& FileName);
  // Converts the events from EventProfile to DestProfile when a converter knows the pair.
  void ConvertEvents(const QByteArray& DestProfile);
  // The last ConvertEvents ran a converter that refused the sequence.
  bool ConversionRefused() const { return conversionRefused_; }
  // A converter that refuses the sequence logs why and changes nothing; ConvertEvents then
  // keeps the profiles, and a save that needed the conversion writes nothing.
  void RefuseConversion(const QString& line);
  // Puts a tempo other than 500000 from "InitTempo" at the head of track 0 as an event.
  void Convert_MID_FixTempo();
  // The writers append a whole file to an empty stream; false (the stream is then of no use,
  // and the save writes nothing) when they refuse the sequence or a value their header needs is
  // missing, with the reason in the log.
  bool WriteMIDI(QByteArray& F);
  bool WriteRMI(QByteArray& F);
  bool WriteRaw(QByteArray& F);
  bool WriteSYX(QByteArray& F);
  // Appends one track's data; clears the running-status flags that cannot apply and stores
  // the bytes it derives (pitch bend, song position, sequence number, tempo) into the events.
  void WriteTrackData(QByteArray& F, Chunk& Trk);
  void WriteTrackData_SYX(QByteArray& F, const Chunk& Trk);

  // --- AdLib MUS and IMS (MusWriter.cpp, MusConvert.cpp, MdiConvert.cpp) ---
  // Writes the whole song as a MUS file, or as an IMS file with its name trailer under the
  // profile "ims": a song of several tracks merged into the format's one track. Under "mus" it
  // also writes the SND bank beside FileName. False when a header value is missing.
  bool WriteMUS(QByteArray& F, const QString& FileName);
  // Appends one track's MUS event data; stores the values it derives back into the events.
  void WriteTrackData_MUS(QByteArray& F, Chunk& Trk);
  void Convert_MID_MUS();
  void Convert_MUS_MID();
  void Convert_IMS_MID();
  void Convert_MDI_MID();
  // --- SOP and HERAD (SopWriter.cpp, SopConvert.cpp, HeradWriter.cpp) ---
  // The SOP file: header, instruments, then one block per track, the control track last. An
  // empty sequence gains one empty track. Numbers wider than their fields keep their low bits.
  bool WriteSOP(QByteArray& F);
  void WriteTrackData_SOP(QByteArray& F, const Chunk& Trk) const;
  // SOP notes with durations to note-on and note-off pairs, the control track first, the
  // header's texts and tempo as events of track 0; the store becomes a MIDI file's.
  void Convert_SOP_MID();
  // The HERAD file: 16-bit offsets, at most 20 tracks, the instrument records last. Refuses a
  // sequence whose data before the instrument block does not fit those offsets.
  bool WriteHERAD(QByteArray& F);
  // Encodes the track whose index "HERAD_TmpIdx" holds; stores its pitch-bend bytes back.
  void WriteTrackData_HERAD(QByteArray& F, Chunk& Trk);
  void Convert_HERAD_MID();
  void Convert_HERAD_HERAD_V2();
  // Extended MIDI (XmiWriter.cpp, XmiConvert.cpp). Under the "xmi" profile a note is one
  // note-on whose Len holds its duration, and delays count a fixed clock.
  bool WriteXMI(QByteArray& F);
  void WriteTrackData_XMI(QByteArray& F, Chunk& Trk);
  void Convert_MID_XMI();
  void Convert_XMI_MID();
  // Creative Music File of the selected track (CmfWriter.cpp, CmfConvert.cpp); the other
  // tracks that hold messages are counted in LeftOutTracks.
  bool WriteCMF(QByteArray& F);
  void Convert_CMF_MID();
  // AdLib ROL song with its BNK instrument bank beside it (RolWriter.cpp, BnkWriter.cpp,
  // RolConvert.cpp). WriteBNK saves the bank at once; false when there is no instrument or the
  // save failed.
  bool WriteROL(QByteArray& F, const QString& FileName);
  bool WriteBNK(const QString& FileName) const;
  void Convert_ROL_MID();

 protected:
  // Opens the insert-event menu below the add-event button.
  virtual void PopUpEventMenu() {}
  // Whether the event grid is the window's active control; alone, the model has no other.
  virtual bool EventsHasFocus() const { return true; }
  // Puts plain text on the system clipboard, replacing what was there.
  virtual void PutOnClipboard(const QString& text) { (void)text; }

 private:
  bool InsertEvent(int Trk, int Idx, uint8_t E, uint8_t Parm);
  void FillEventGrid(int Idx, bool reportMissingTempo);
  void DeleteSelectedEvent(bool TimeSave);
  void DeleteRangeOfEvents(bool TimeSave);
  int EventCount(int Trk) const;
  // The list a merge works on (all tracks for an empty one), or empty when it cannot merge.
  std::vector<int> MergeList(const std::vector<int>& Trk);
  void EndTrackIfOpen(int Trk);
  void RefreshAfterTrackChange(int Trk);
  bool IsTrack(int Trk) const { return Trk >= 0 && size_t(Trk) < Chunks.size(); }
  // For a writer that holds one track, `written` (-1: none): counts the other tracks that hold
  // channel or SysEx messages into LeftOutTracks and, when there are any, logs a warning that
  // `file` holds one track, followed by `advice`.
  void CountLeftOutTracks(int written, const char* file, const char* advice);
  static constexpr const char* kTypeZeroAdvice =
      "Change the MIDI type to 1, or merge the tracks (Track, Merge tracks by ticks), to keep "
      "them.";
  bool conversionRefused_ = false;
};

}  // namespace midiseq
