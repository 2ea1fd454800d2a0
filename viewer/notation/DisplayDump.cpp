/*
 * Loads a MIDI file, adjusts the display options from name=value arguments and prints the
 * resulting tracks as text. The options start from the loaded file, so it must be read first; an
 * invalid file ends the run before any argument is looked at. Every argument is applied before the
 * listing begins, so a refused one leaves `out` untouched. The finished options then drive the
 * track conversion, whose own messages follow the tracks.
 */
#include "viewer/notation/DisplayDump.h"

#include <QStringList>
#include <QTextStream>
#include <exception>
#include <optional>

#include "viewer/notation/MidiFile.h"
#include "viewer/notation/MidiOptions.h"
#include "viewer/notation/NotationDump.h"

namespace clefwarden {

namespace {

// The match is exact and case-sensitive: "Yes" gives no value, which callers must keep apart from
// a parsed false.
std::optional<bool> ParseBool(const QString& text) {
  if (text == u"yes" || text == u"true" || text == u"1") return true;
  if (text == u"no" || text == u"false" || text == u"0") return false;
  return std::nullopt;
}

// Reads base 10 and needs the whole text to be a number in range: "12x", an empty text and
// 2147483648 all give no value.
std::optional<int32_t> ParseInt(const QString& text) {
  bool ok = false;
  const int32_t value = text.toInt(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

// Writes to stderr to keep the problem out of the dump, and returns the exit code so that callers
// can return it directly.
int Refuse(const QString& problem) {
  QTextStream err(stderr);
  err << problem << '\n';
  return 2;
}

void DumpOptions(const TMidiOptions& options, QTextStream& out) {
  out << "options: tracks ";
  for (size_t i = 0; i < options.tracks.size(); ++i)
    out << (i ? "," : "") << YesNo(options.tracks[i]);
  out << "; twoStaffs " << YesNo(options.twoStaffs) << "; transpose " << options.transpose
      << "; combineInterval " << options.combineInterval << "; showLyricsIntervalOnly "
      << YesNo(options.showLyricsIntervalOnly) << '\n';
}

void DumpTracks(const std::vector<TMidiTrack>& tracks, QTextStream& out) {
  out << "display tracks: " << tracks.size() << '\n';
  for (const TMidiTrack& track : tracks) {
    out << "track " << track.Number() << ": instrument " << track.Instrument() << ", "
        << track.Notes().size() << " notes";
    // A track without a lyric list prints no count, while an empty list prints "0 lyrics".
    if (track.Lyrics()) out << ", " << track.Lyrics()->size() << " lyrics";
    out << '\n';
    for (const TMidiNote& n : track.Notes())
      out << "  note " << n.StartTime << ' ' << n.Duration << ": channel " << n.Channel
          << ", number " << n.NoteNumber << '\n';
    if (track.Lyrics())
      for (const TMidiEvent& e : *track.Lyrics())
        out << "  lyric " << e.StartTime << ": " << Quoted(e.Value) << '\n';
  }
}

void DumpMessages(const std::vector<TMidiMessage>& messages, QTextStream& out) {
  for (const TMidiMessage& m : messages) out << "message: " << m.Text << '\n';
}

}  // namespace

std::optional<QString> ApplyDisplayOption(const QString& arg, TMidiOptions& options) {
  const qsizetype eq = arg.indexOf(u'=');
  // Catches both a missing '=' (-1) and an empty name (0).
  if (eq <= 0) return QStringLiteral("Display options are given as name=value: %1").arg(arg);
  const QString name = arg.left(eq);
  // Only the first '=' splits: "a=b=c" has the value "b=c".
  const QString value = arg.mid(eq + 1);
  const QString bad = QStringLiteral("Bad value for %1: %2").arg(name, value);
  // The field is written only after the value parses, so a refused value leaves the option as it
  // was.
  auto setBool = [&](bool& field) -> std::optional<QString> {
    const std::optional<bool> b = ParseBool(value);
    if (!b) return bad;
    field = *b;
    return std::nullopt;
  };
  auto setInt = [&](int32_t& field) -> std::optional<QString> {
    const std::optional<int32_t> i = ParseInt(value);
    if (!i) return bad;
    field = *i;
    return std::nullopt;
  };
  if (name == u"twoStaffs") return setBool(options.twoStaffs);
  if (name == u"showLyricsIntervalOnly") return setBool(options.showLyricsIntervalOnly);
  if (name == u"transpose") {
    const std::optional<int32_t> i = ParseInt(value);
    if (!i || *i < -MaxTranspose || *i > MaxTranspose)
      return QStringLiteral("Bad value for transpose: %1 (a whole number from %2 to %3)")
          .arg(value)
          .arg(-MaxTranspose)
          .arg(MaxTranspose);
    options.transpose = *i;
    return std::nullopt;
  }
  if (name == u"combineInterval") return setInt(options.combineInterval);
  if (name == u"tracks") {
    // Empty items are kept: "yes,,no" counts as three and is then refused at its middle item.
    const QStringList items = value.split(u',');
    if (static_cast<size_t>(items.size()) != options.tracks.size())
      return QStringLiteral("tracks needs %1 values for this file, one per note track")
          .arg(options.tracks.size());
    // Gathered aside, so that a bad item late in the list leaves the earlier track choice whole.
    std::vector<bool> shown;
    for (const QString& item : items) {
      const std::optional<bool> b = ParseBool(item);
      if (!b) return bad;
      shown.push_back(*b);
    }
    options.tracks = shown;
    return std::nullopt;
  }
  return QStringLiteral("Unknown display option: %1").arg(name);
}

int DumpDisplay(const QStringList& args, QTextStream& out) {
  if (args.isEmpty()) return Refuse(QStringLiteral("No file given."));
  const QString& path = args.front();
  try {
    const TMidiFile file(path);
    if (!file.Valid()) {
      out << "file: " << path << '\n';
      DumpMessages(file.Messages(), out);
      out << "valid: no\n";
      return 1;
    }
    TMidiOptions options(file);
    // Index 0 is the path. Later arguments win: transpose=2 followed by transpose=5 leaves 5.
    for (qsizetype i = 1; i < args.size(); ++i)
      if (const std::optional<QString> problem = ApplyDisplayOption(args[i], options))
        return Refuse(*problem);

    out << "file: " << path << '\n';
    DumpMessages(file.Messages(), out);
    DumpOptions(options, out);
    std::vector<TMidiMessage> messages;
    // The conversion fills `messages` during this call, so they can be printed only afterwards.
    DumpTracks(file.ChangeMidiNotes(options, &messages), out);
    DumpMessages(messages, out);
    out << "measure lengths:";
    const std::vector<int32_t> lengths = file.GuessMeasureLength(options.showLyricsIntervalOnly);
    if (lengths.empty()) out << " none";
    for (int32_t length : lengths) out << ' ' << length;
    out << '\n';
    return 0;
  } catch (const std::exception& e) {
    // Lines already written stay, so this one may end a partial listing.
    out << "error: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace clefwarden
