#include "viewer/layout/MusicNotes.h"

#include <algorithm>

#include "ui/DialogService.h"
#include "viewer/layout/Rests.h"
#include "viewer/layout/SheetQuestion.h"

namespace clefwarden {

namespace {

// The file's own time signatures, each from its tick, while the sheet shows the file's
// signature; a signature or measure length chosen in the options holds for the whole sheet.
TMeterMap MeterFor(const TMidiFile& file, const TTimeSignature& time, int start, int shift) {
  const TTimeSignature& own = *file.Time();
  if (time.Numerator() == own.Numerator() && time.Denominator() == own.Denominator() &&
      time.Quarter() == own.Quarter())
    return TMeterMap::OfFile(file, start, shift);
  return TMeterMap(time, start);
}

}  // namespace

TMusicNotes::TMusicNotes(TSheetHooks hooks)
    : hooks_(std::move(hooks)), FcommonVars(std::make_unique<TCommonVars>()) {}

TMusicNotes::~TMusicNotes() {
  ReleaseLayout();
  ownMidiFile.reset();
  FmidiFile = nullptr;
}

void TMusicNotes::ShowMessage(const QString& text) const {
  if (hooks_.showMessage)
    hooks_.showMessage(text);
  else
    ui::Dialogs().ShowMessage(text);
}

bool TMusicNotes::AskYesNo(const QString& text) const {
  return hooks_.askYesNo ? hooks_.askYesNo(text) : AskSheetQuestion(text);
}

void TMusicNotes::PrepareBuild(TMidiFile* nextFile, TMidiOptions* nextOptions) {
  // Options of our own handed back for the next build must outlive the clearing, which would
  // free them.
  std::unique_ptr<TMidiOptions> keptOptions;
  if (nextOptions != nullptr && nextOptions == ownOptions.get())
    keptOptions = std::move(ownOptions);
  if (HasLayout()) ClearScoreSheet();
  if (keptOptions) ownOptions = std::move(keptOptions);
  if (nextFile != nullptr && nextFile != ownMidiFile.get()) ownMidiFile.reset();
}

void TMusicNotes::BuildScoreSheet(TMidiFile* file_, TMidiOptions* options) {
  PrepareBuild(file_, options);
  if (file_ != nullptr) FmidiFile = file_;
  if (FmidiFile == nullptr) return;
  Layout(options);
}

void TMusicNotes::RebuildKeepingEdits(TMidiOptions* options) {
  const int pending = FcounterEdited;
  FcounterEdited = 0;
  BuildScoreSheet(nullptr, options);
  FcounterEdited = pending;
}

void TMusicNotes::BuildScoreSheet(const QString& filename, TMidiOptions* options) {
  PrepareBuild(nullptr, options);
  FmidiFile = nullptr;
  ownMidiFile.reset();
  ownMidiFile = std::make_unique<TMidiFile>(filename);
  FmidiFile = ownMidiFile.get();
  Layout(options);
}

void TMusicNotes::BuildScoreSheet(std::span<const uint8_t> data, const QString& title,
                                  TMidiOptions* options) {
  PrepareBuild(nullptr, options);
  FmidiFile = nullptr;
  ownMidiFile.reset();
  ownMidiFile = std::make_unique<TMidiFile>(data, title);
  FmidiFile = ownMidiFile.get();
  Layout(options);
}

void TMusicNotes::Layout(TMidiOptions* options) {
  TMidiFile& file = *FmidiFile;
  if (!file.Valid() || !file.Time()) return;

  if (options != nullptr) {
    if (options != ownOptions.get()) ownOptions.reset();
    Foptions = options;
  } else {
    ownOptions = std::make_unique<TMidiOptions>(file);
    Foptions = ownOptions.get();
  }
  const TMidiOptions& opts = *Foptions;

  const bool titleChanged = Ffilename != file.FileName();
  if (titleChanged) Ffilename = file.FileName();

  FstaffStartTime = opts.showLyricsIntervalOnly ? std::max(file.LyricsStartTime(), 0) : 0;
  FcommonVars->SetColors(opts.colors);

  std::vector<TMidiMessage> messages;
  Ftracks = file.ChangeMidiNotes(opts, &messages);
  for (const TMidiMessage& message : messages) ShowMessage(message.Text);

  FcommonVars->SetNoteSize(opts.largeNoteSize);
  FscrollVert = opts.scrollVert;
  FshowNoteLetters = opts.showNoteLetters;
  Ftime = opts.time != nullptr ? opts.time : &*file.Time();
  Fmainkey = opts.key == -1 ? TKeySignature::Guess(NoteNumbersOf(Ftracks))
                            : std::make_unique<TKeySignature>(int(opts.key));

  Fmeter = std::make_unique<TMeterMap>(MeterFor(file, *Ftime, FstaffStartTime, opts.shifttime));

  Fnumtracks = int(Ftracks.size());
  // Notes are cut at the bar lines they cross. Every track is barred to the latest start of a
  // part in any of them, so that all end with the same measure.
  std::vector<std::vector<TNotePart>> parts;
  int lastStart = file.EndTime() + opts.shifttime;
  for (const TMidiTrack& track : Ftracks) {
    parts.push_back(SplitNotes(track.Notes(), *Fmeter));
    if (!parts.back().empty()) lastStart = std::max(lastStart, parts.back().back().note.StartTime);
  }
  Fchords.assign(Ftracks.size(), {});
  Fsymbols.clear();
  Fsymbols.resize(Ftracks.size());
  Flyrics.clear();
  if (opts.showLyrics) Flyrics = CollectLyrics(Ftracks);
  for (size_t t = 0; t < Ftracks.size(); ++t) LayOutTrack(t, parts[t], lastStart);

  Fwidths = std::make_unique<TSymbolWidths>(Fsymbols, Flyrics);
  AlignTracks(Fsymbols, *Fwidths, opts.showMeasures);
  // Measures are counted from the first bar: in the lyric interval that is where it begins.
  TLineBreaking breaking = LineBreakingFor(opts, FscrollVert, FstaffStartTime, Ftime->Measure());
  breaking.meter = Fmeter.get();
  Fstaffs = MakeStaffRows(Fsymbols, breaking, *Fmainkey, opts, FstaffVertRanges);
  MakeBeams(Fsymbols, *Fmeter);
  MakeTies(Fstaffs);
  if (!Flyrics.empty())
    for (const auto& staff : Fstaffs) staff->AddLyrics(Flyrics[size_t(staff->Track())].get());
  for (const auto& staff : Fstaffs) staff->CalculateHeight(opts.isLyricsEditing);
  FcounterEdited = 0;

  if (hooks_.paint) hooks_.paint(titleChanged);
}

void TMusicNotes::LayOutTrack(size_t track, const std::vector<TNotePart>& parts, int lastStart) {
  Fclefs = std::make_unique<TClefMeasures>(Ftracks[track].Notes(), *Fmeter);
  TChordList chords = MakeChords(parts, *Fmainkey, *Fmeter, *Fclefs, FshowNoteLetters);
  for (const auto& chord : chords) Fchords[track].push_back(chord.get());
  // Outside the lyric interval the staff start is 0; inside it, the span before the first bar
  // is hidden and gets no rests.
  TSymbolList symbols = AddMeasureBars(std::move(chords), *Fmeter, lastStart);
  symbols = AddRests(std::move(symbols), *Fmeter, FstaffStartTime);
  symbols = AddClefChanges(std::move(symbols), *Fclefs);
  Fsymbols[track] = std::move(symbols);
  Fclefs.reset();
}

void TMusicNotes::ClearScoreSheet() {
  if (Foptions != nullptr && Foptions->isLyricsEditing && FcounterEdited > 0) {
    if (AskYesNo(QStringLiteral("Do you want to save changes to edited lyrics?")) &&
        FmidiFile != nullptr && !FmidiFile->Write(FmidiFile->FileName()))
      ShowMessage(QStringLiteral("Could not write %1.").arg(FmidiFile->FileName()));
  }
  FcounterEdited = 0;
  ReleaseLayout();
  // Options passed in are the caller's again once the sheet is cleared: never read them later.
  Foptions = nullptr;
  if (hooks_.blank) hooks_.blank();
  Ffilename.clear();
}

void TMusicNotes::ReleaseLayout() {
  if (!Fmainkey) return;
  ownOptions.reset();
  Foptions = nullptr;
  Fmainkey.reset();
  Ftracks.clear();
  Fstaffs.clear();
  Fsymbols.clear();
  Fclefs.reset();
  Fchords.clear();
  Flyrics.clear();
  FstaffVertRanges.clear();
  Fwidths.reset();
  Fnumtracks = 0;
  Ftime = nullptr;
  Fmeter.reset();
}

QString TMusicNotes::ToString() const {
  return QStringLiteral("MusicNotes staffs=%1\\nEnd MusicNotes\\n").arg(Fstaffs.size());
}

}  // namespace clefwarden
