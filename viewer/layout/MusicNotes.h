#pragma once
// The sheet's layout of one MIDI file, apart from the panel that paints it: the shown tracks,
// the key, the clef of every measure, the symbol list of every track (time signature, chords,
// bars, rests, clef changes), the lyric symbols, the beams, the widths that align the tracks,
// the staffs with their heights and the rows they stand in.
//
// Ownership: the model creates the shared drawing resources (TCommonVars) and frees them at
// the end, so only one sheet exists at a time, and it needs the application object (text is
// measured with fonts). A file or options object passed in stays the
// caller's; the model keeps using the options until the next build has been given new ones
// (clearing still reads the old ones) or until ClearScoreSheet, and the file until the next
// build that names another. A file or options object the model made itself is its own.
//
// What a panel does around the layout reaches it through the hooks: painting after a build,
// blanking after a clear, the question before edited lyrics are dropped, and messages.
// GUI thread only.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "viewer/layout/StaffRows.h"
#include "viewer/layout/SymbolWidths.h"
#include "viewer/layout/TrackSymbols.h"
#include "viewer/notation/MidiFile.h"
#include "viewer/notation/MidiOptions.h"
#include "viewer/sheet/CommonVars.h"
#include "viewer/symbols/KeySignature.h"
#include "viewer/symbols/Staff.h"

namespace clefwarden {

struct TSheetHooks {
  // Asks a Yes/No question; true for Yes. Unset: a question box through the dialog service.
  std::function<bool(const QString& text)> askYesNo;
  // Shows a message. Unset: a message box through the dialog service.
  std::function<void(const QString& text)> showMessage;
  // The layout is complete and is to be painted; the title too when it changed.
  std::function<void(bool titleChanged)> paint;
  // The layout was released: the title and the sheet are to be blanked.
  std::function<void()> blank;
};

class TMusicNotes {
 public:
  explicit TMusicNotes(TSheetHooks hooks = {});
  ~TMusicNotes();
  TMusicNotes(const TMusicNotes&) = delete;
  TMusicNotes& operator=(const TMusicNotes&) = delete;

  // Lays out `file_` (null: the current file again; nothing without one) with `options` (null:
  // the file's defaults, made and owned here). An existing layout is cleared first.
  void BuildScoreSheet(TMidiFile* file_, TMidiOptions* options);
  // The same for a file the model reads itself and owns. Throws std::runtime_error, after
  // clearing, when the file exists but cannot be read.
  void BuildScoreSheet(const QString& filename, TMidiOptions* options);
  void BuildScoreSheet(std::span<const uint8_t> data, const QString& title, TMidiOptions* options);
  // Lays the current file out again with `options` while its lyrics are edited. The edits are
  // in the file's model already: they are not asked about here and stay counted, so that the
  // end of editing asks about them once (and the window records them as one step).
  void RebuildKeepingEdits(TMidiOptions* options);
  // Asks whether edited lyrics are to be saved (when there are any), releases the layout and
  // blanks the sheet.
  void ClearScoreSheet();
  // "MusicNotes staffs=<n>\n" then "End MusicNotes\n", with "\n" written as backslash and n.
  QString ToString() const;

  bool HasLayout() const { return Fmainkey != nullptr; }
  const std::vector<std::unique_ptr<TStaff>>& Staffs() const { return Fstaffs; }
  const std::vector<TstaffVertRange>& StaffVertRanges() const { return FstaffVertRanges; }
  std::vector<TstaffVertRange>& StaffVertRanges() { return FstaffVertRanges; }
  // Null while there is no layout.
  const TKeySignature* MainKey() const { return Fmainkey.get(); }
  int NumTracks() const { return Fnumtracks; }
  bool ScrollVert() const { return FscrollVert; }
  const QString& FileName() const { return Ffilename; }
  int ShowNoteLetters() const { return FshowNoteLetters; }
  TMidiOptions* Options() const { return Foptions; }
  TMidiFile* MidiFile() const { return FmidiFile; }
  const std::vector<TMidiTrack>& Tracks() const { return Ftracks; }
  const TTimeSignature* Time() const { return Ftime; }
  // The time signatures the bars follow: the file's own, each from its tick, or the one the
  // options chose over the whole sheet. Null without a layout.
  const TMeterMap* Meter() const { return Fmeter.get(); }
  const std::vector<TSymbolList>& Symbols() const { return Fsymbols; }
  const std::vector<std::vector<TChordSymbol*>>& Chords() const { return Fchords; }
  // One entry per shown track when lyrics are shown (null for a track without lyric events);
  // empty otherwise.
  const TTrackLyrics& Lyrics() const { return Flyrics; }
  TTrackLyrics& Lyrics() { return Flyrics; }
  const TSymbolWidths* Widths() const { return Fwidths.get(); }
  int StaffStartTime() const { return FstaffStartTime; }
  int EditingLyricsTrack() const { return FeditingLyricsTrack; }
  void SetEditingLyricsTrack(int track) { FeditingLyricsTrack = track; }
  // Lyric edits not yet written to the file.
  int CounterEdited() const { return FcounterEdited; }
  void SetCounterEdited(int count) { FcounterEdited = count; }

 private:
  // Clears an existing layout, keeping alive what the next build is given of the model's own.
  void PrepareBuild(TMidiFile* nextFile, TMidiOptions* nextOptions);
  void Layout(TMidiOptions* options);
  void LayOutTrack(size_t track, const std::vector<TNotePart>& parts, int lastStart);
  void ReleaseLayout();
  void ShowMessage(const QString& text) const;
  bool AskYesNo(const QString& text) const;

  TSheetHooks hooks_;
  std::unique_ptr<TCommonVars> FcommonVars;

  std::vector<std::unique_ptr<TStaff>> Fstaffs;
  std::unique_ptr<TKeySignature> Fmainkey;
  int Fnumtracks = 0;
  bool FscrollVert = false;
  QString Ffilename;
  int FshowNoteLetters = 0;
  TMidiOptions* Foptions = nullptr;
  TMidiFile* FmidiFile = nullptr;
  std::vector<TMidiTrack> Ftracks;
  const TTimeSignature* Ftime = nullptr;
  std::unique_ptr<TMeterMap> Fmeter;
  std::vector<TSymbolList> Fsymbols;
  std::unique_ptr<TClefMeasures> Fclefs;
  std::vector<std::vector<TChordSymbol*>> Fchords;
  TTrackLyrics Flyrics;
  std::unique_ptr<TSymbolWidths> Fwidths;
  // The objects behind Foptions and FmidiFile when the model made them.
  std::unique_ptr<TMidiOptions> ownOptions;
  std::unique_ptr<TMidiFile> ownMidiFile;
  std::vector<TstaffVertRange> FstaffVertRanges;
  int FstaffStartTime = 0;
  int FeditingLyricsTrack = -1;
  int FcounterEdited = 0;
};

}  // namespace clefwarden
