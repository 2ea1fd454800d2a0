/*
 * Writes a text dump of a laid-out score: a line for the whole layout, then each row with its
 * staffs, their symbols and lyrics. DumpLayout drives it: it reads the file, applies the remaining
 * arguments to the options through ApplyLayoutOption, builds the sheet and hands it to
 * WriteLayout, which passes the symbols to WriteSymbol. Meanwhile TDumpDialogs stands in as the
 * dialog service, so messages land in the same stream. The result is an exit code: 0 for a
 * finished dump, 1 for a file that fails, 2 for bad arguments.
 */
#include "viewer/layout/LayoutDump.h"

#include <QApplication>
#include <QTextStream>
#include <exception>
#include <memory>
#include <optional>

#include "ui/DialogService.h"
#include "viewer/layout/MusicNotes.h"
#include "viewer/notation/DisplayDump.h"
#include "viewer/notation/NotationDump.h"
#include "viewer/symbols/BarSymbol.h"
#include "viewer/symbols/ClefSymbol.h"
#include "viewer/symbols/RestSymbol.h"
#include "viewer/symbols/TimeSigSymbol.h"

namespace clefwarden {

namespace {

const char* DurationName(TNoteDuration dur) {
  switch (dur) {
    case TNoteDuration::ThirtySecond:
      return "thirty-second";
    case TNoteDuration::Sixteenth:
      return "sixteenth";
    case TNoteDuration::Triplet:
      return "triplet";
    case TNoteDuration::Eighth:
      return "eighth";
    case TNoteDuration::DottedEighth:
      return "dotted-eighth";
    case TNoteDuration::Quarter:
      return "quarter";
    case TNoteDuration::DottedQuarter:
      return "dotted-quarter";
    case TNoteDuration::Half:
      return "half";
    case TNoteDuration::DottedHalf:
      return "dotted-half";
    case TNoteDuration::Whole:
      return "whole";
  }
  // Reached only by a value outside the enumerators above; with no default label, the compiler can
  // warn about a duration not handled here.
  return "?";
}

const char* ClefName(TClef clef) {
  return clef == TClef::Bass ? "bass" : "treble";
}

// The names bring their own leading space, so ChordText can put them right after the note name,
// and a note without an accidental leaves no double space.
const char* AccidName(TAccid accid) {
  switch (accid) {
    case TAccid::Sharp:
      return " sharp";
    case TAccid::Flat:
      return " flat";
    case TAccid::Natural:
      return " natural";
    case TAccid::None:
      break;
  }
  return "";
}

QString KeySigns(const TKeySignature& key) {
  if (key.NumSharps() > 0) return QStringLiteral("%1 sharps").arg(key.NumSharps());
  if (key.NumFlats() > 0) return QStringLiteral("%1 flats").arg(key.NumFlats());
  return QStringLiteral("none");
}

QString StemText(const TStem& stem) {
  return QStringLiteral("%1 to %2")
      .arg(stem.Direction() == StemUp ? "up" : "down")
      .arg(QString::fromStdString(WhiteNoteName(stem.End())));
}

QString ChordText(const TChordSymbol& chord) {
  QString text;
  QTextStream out(&text);
  bool first = true;
  for (const TNoteData& note : chord.NoteData()) {
    out << (first ? "" : ", ") << note.number << ' '
        << QString::fromStdString(WhiteNoteName(note.whitenote)) << AccidName(note.accid) << ' '
        << DurationName(note.duration) << (note.tied ? " tied" : "")
        << (note.tieInSide != 0 ? " continued" : "");
    first = false;
  }
  const TStem* stem1 = chord.Stem1();
  const TStem* stem2 = chord.Stem2();
  if (stem1 && stem2)
    out << "; stems " << StemText(*stem1) << ", " << StemText(*stem2);
  else if (stem1 || stem2)
    out << "; stem " << StemText(stem1 ? *stem1 : *stem2);
  else
    out << "; no stem";
  // The pair test comes first, so a stem with a pair prints as "beam first" even if it is also a
  // receiver; a stem that is neither adds nothing.
  if (const TStem* beaming = chord.Stem()) {
    if (beaming->Pair() != nullptr)
      out << "; beam first";
    else if (beaming->Receiver())
      out << "; beam member";
  }
  out << ';';
  return text;
}

// "kind start: details, width w" (a chord's start is its start..end).
void WriteSymbol(const TMusicSymbol& symbol, QTextStream& out) {
  const int start = symbol.StartTime();
  QString details;
  if (const auto* chord = dynamic_cast<const TChordSymbol*>(&symbol)) {
    out << "chord " << start << ".." << chord->EndTime();
    details = ChordText(*chord);
  } else if (const auto* time = dynamic_cast<const TTimeSigSymbol*>(&symbol)) {
    out << "timesig " << start;
    details = QStringLiteral("%1/%2,").arg(time->Numerator()).arg(time->Denominator());
  } else if (dynamic_cast<const TBarSymbol*>(&symbol)) {
    out << "bar " << start;
  } else if (dynamic_cast<const TBlankSymbol*>(&symbol)) {
    out << "blank " << start;
  } else if (const auto* rest = dynamic_cast<const TRestSymbol*>(&symbol)) {
    out << "rest " << start;
    details = QStringLiteral("%1,").arg(DurationName(rest->Duration()));
  } else if (const auto* clef = dynamic_cast<const TClefSymbol*>(&symbol)) {
    out << "clef " << start;
    details =
        QStringLiteral("%1%2,").arg(ClefName(clef->ThisClef()), clef->IsSmall() ? " small" : "");
  } else {
    out << "symbol " << start;
  }
  // Details end in their own comma or semicolon. A quarter rest at 480 of width 16 gives "rest
  // 480: quarter, width 16"; a bar has no details and drops the extra space, as in "bar 1920:
  // width 12".
  out << ": " << details << (details.isEmpty() ? "" : " ") << "width " << symbol.Width() << '\n';
}

// The match is exact and case-sensitive. Nullopt means neither answer, so "Yes" or an empty text
// is reported by the caller as a bad value and not read as false.
std::optional<bool> ParseBool(const QString& text) {
  if (text == u"yes" || text == u"true" || text == u"1") return true;
  if (text == u"no" || text == u"false" || text == u"0") return false;
  return std::nullopt;
}

// Messages go to the dump instead of message boxes; questions are answered No.
class TDumpDialogs : public ui::DialogService {
 public:
  // Installs itself for its own lifetime; the destructor clears the service, which would otherwise
  // keep pointing at a dead object. The stream is held by reference and must live longer than
  // this.
  explicit TDumpDialogs(QTextStream& out) : out_(out) { ui::SetDialogService(this); }
  ~TDumpDialogs() override { ui::SetDialogService(nullptr); }
  void ShowMessage(const QString& text) override { out_ << "message: " << text << '\n'; }
  int ExecModal(QDialog&, const QString& text) override {
    out_ << "question: " << text << '\n';
    return 0;
  }
  QString OpenFile(const ui::FileDialogSpec&) override { return {}; }
  QString SaveFile(const ui::FileDialogSpec&) override { return {}; }

 private:
  QTextStream& out_;
};

}  // namespace

std::optional<QString> ApplyLayoutOption(const QString& arg, TMidiOptions& options) {
  // Without an equals sign eq is -1, and left(-1) and mid(0) both give the whole argument. The eq
  // > 0 tests below then pass it on to ApplyDisplayOption, even if it spells a name known here.
  const qsizetype eq = arg.indexOf(u'=');
  const QString name = arg.left(eq);
  const QString value = arg.mid(eq + 1);
  const QString bad = QStringLiteral("Bad value for %1: %2").arg(name, value);
  bool* flag = name == u"scrollVert"      ? &options.scrollVert
               : name == u"largeNoteSize" ? &options.largeNoteSize
               : name == u"showLyrics"    ? &options.showLyrics
               : name == u"showMeasures"  ? &options.showMeasures
                                          : nullptr;
  int32_t* number = name == u"showNoteLetters"       ? &options.showNoteLetters
                    : name == u"shifttime"           ? &options.shifttime
                    : name == u"key"                 ? &options.key
                    : name == u"numMeasuresPerStaff" ? &options.numMeasuresPerStaff
                                                     : nullptr;
  if (eq > 0 && flag) {
    const std::optional<bool> b = ParseBool(value);
    // showLyrics=maybe returns "Bad value for showLyrics: maybe" and leaves the option as it was;
    // nullopt stands for success.
    if (!b) return bad;
    *flag = *b;
    return std::nullopt;
  }
  if (eq > 0 && number) {
    bool ok = false;
    // Fails on empty text, trailing letters and values beyond the int range, so key=3x is reported
    // and the option keeps its number.
    const int32_t n = value.toInt(&ok);
    if (!ok) return bad;
    *number = n;
    return std::nullopt;
  }
  return ApplyDisplayOption(arg, options);
}

void WriteLayout(const TMusicNotes& sheet, QTextStream& out) {
  const TKeySignature* key = sheet.MainKey();
  // A sheet without a main key gets this single line; returning here also means Time() is
  // dereferenced only for a sheet that has a key.
  if (key == nullptr) {
    out << "layout: none\n";
    return;
  }
  const TTimeSignature& time = *sheet.Time();
  out << "layout: key " << key->ToString() << " (" << KeySigns(*key) << "); time "
      << time.Numerator() << '/' << time.Denominator() << ", quarter " << time.Quarter()
      << ", measure " << time.Measure() << "; staff start " << sheet.StaffStartTime() << "; tracks "
      << sheet.NumTracks() << "; rows " << sheet.StaffVertRanges().size() << "; staffs "
      << sheet.Staffs().size() << '\n';
  const auto& staffs = sheet.Staffs();
  const auto& rows = sheet.StaffVertRanges();
  for (size_t r = 0; r < rows.size(); ++r) {
    out << "row " << r << ": time " << rows[r].startTime << ".." << rows[r].endTime << ", staffs "
        << rows[r].fromStaff << ".." << rows[r].toStaff << '\n';
    // Both ends are included: fromStaff 2 and toStaff 3 print staffs 2 and 3, which are indexes
    // into the staffs of the whole sheet.
    for (int s = rows[r].fromStaff; s <= rows[r].toStaff; ++s) {
      const TStaff& staff = *staffs[size_t(s)];
      out << "staff " << s << ": track " << staff.Track() << ", clef " << ClefName(staff.Clef())
          << ", key " << KeySigns(*key) << ", time " << staff.StartTime() << ".." << staff.EndTime()
          << ", measures " << staff.Measures() << ", first measure " << staff.StartMeasureNumber()
          << ", width " << staff.Width() << ", height " << staff.Height() << '\n';
      for (const TMusicSymbol* symbol : staff.Symbols()) {
        out << "  ";
        WriteSymbol(*symbol, out);
      }
      if (const auto* lyrics = staff.Lyrics())
        for (const TLyricSymbol* lyric : *lyrics)
          out << "  lyric " << lyric->StartTime() << ": x " << lyric->X() << ", "
              << Quoted(lyric->Text()) << '\n';
    }
  }
}

int DumpLayout(const QStringList& args, QTextStream& out) {
  if (args.isEmpty()) {
    QTextStream(stderr) << "No file given.\n";
    return 2;
  }
  // Text is measured with fonts, which need an application; no window is ever shown.
  std::unique_ptr<QApplication> app;
  // An existing application is reused. The platform has to be set before QApplication is
  // constructed, which is when it is read; argc and argv are static because QApplication refers to
  // them for as long as it lives.
  if (QCoreApplication::instance() == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "Clefwarden";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
  }
  const QString& path = args.front();
  // Declared before the file is read, so messages from loading and from layout are both caught,
  // and after app, so the service is cleared before the application goes.
  TDumpDialogs dialogs(out);
  try {
    TMidiFile file(path);
    if (!file.Valid()) {
      out << "file: " << path << '\n';
      for (const TMidiMessage& m : file.Messages()) out << "message: " << m.Text << '\n';
      out << "valid: no\n";
      return 1;
    }
    TMidiOptions options(file);
    for (qsizetype i = 1; i < args.size(); ++i) {
      // The first bad argument ends the run with its text on stderr, before the file line is
      // written to the dump.
      if (const std::optional<QString> problem = ApplyLayoutOption(args[i], options)) {
        QTextStream(stderr) << *problem << '\n';
        return 2;
      }
    }
    out << "file: " << path << '\n';
    for (const TMidiMessage& m : file.Messages()) out << "message: " << m.Text << '\n';
    // Declared after file and options, whose addresses it is given, so it is destroyed before
    // them.
    TMusicNotes sheet;
    sheet.BuildScoreSheet(&file, &options);
    WriteLayout(sheet, out);
    out << "valid: yes\n";
    return 0;
  } catch (const std::exception& e) {
    out << "error: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace clefwarden
