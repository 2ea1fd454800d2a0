/*
 * Checks the whole command line, reads the file through TMidiFile3 and prints the model line by
 * line as plain text. The conversions asked for come last, because they need the tempo map of a
 * file that was read.
 */
#include "viewer/playback/PlaybackDump.h"

#include <optional>
#include <vector>

#include "viewer/playback/MidiFile3.h"

namespace clefwarden::playback {

namespace {

// "T,T,..." after the prefix; nothing when a value is not an unsigned 32-bit number.
std::optional<std::vector<uint32_t>> ParseValues(const QString& text) {
  // Empty parts are skipped, so "480,,960" gives two values and an empty list is valid. One bad
  // value, such as -1, rejects the whole argument.
  std::vector<uint32_t> values;
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const uint value = part.trimmed().toUInt(&ok);
    if (!ok) return std::nullopt;
    values.push_back(value);
  }
  return values;
}

// Latin-1 turns each byte into one character whatever the text's encoding; escaped line ends keep
// a name on one line.
QString Quoted(const QByteArray& text) {
  QString shown = QString::fromLatin1(text);
  shown.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
  shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  return QLatin1Char('"') + shown + QLatin1Char('"');
}

}  // namespace

int DumpPlayback(const QStringList& args, QTextStream& out) {
  const QString usage = QStringLiteral("usage: --dump playback FILE [ticks=T,...] [ms=M,...]\n");
  if (args.isEmpty()) {
    out << usage;
    return 2;
  }
  std::vector<uint32_t> ticks, times;
  // Runs before the file is touched, so a wrong argument returns 2 even if the file cannot be
  // read.
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    const bool isTicks = arg.startsWith(QStringLiteral("ticks="));
    const bool isTimes = arg.startsWith(QStringLiteral("ms="));
    // Stays empty for an unknown prefix, so that case and a bad number share the message below.
    std::optional<std::vector<uint32_t>> values;
    if (isTicks || isTimes) values = ParseValues(arg.section(QLatin1Char('='), 1));
    if (!values) {
      out << "not understood: " << arg << "\n" << usage;
      return 2;
    }
    auto& target = isTicks ? ticks : times;
    // Repeated arguments add up: "ticks=1 ticks=2" equals "ticks=1,2".
    target.insert(target.end(), values->begin(), values->end());
  }

  TMidiFile3 file;
  if (!file.ReadFromFile(args[0])) {
    QString error = file.ReadError();
    error.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out << "read failed: " << args[0] << "\n";
    // Some failures carry no message; the line above then stands alone.
    if (!error.isEmpty()) out << error << "\n";
    return 1;
  }

  const TTimeSig& sig = file.TimeSignature();
  out << "format: " << file.Format() << "\n"
      << "tick unit: " << file.TickUnit() << "\n"
      << "ticks per quarter: " << file.TicksPerQuarter() << "\n"
      << "time signature: " << int(sig.Numerator) << "/" << int(sig.Denominator) << ", metronome "
      << int(sig.Metronome) << ", 32nds " << int(sig.Notes) << "\n"
      << "tracks: " << file.TrackCount() << "\n";
  for (int i = 0; i < file.TrackCount(); ++i) {
    const TMidiTrack* track = file.GetTrack(i);
    out << "track " << i << ": events " << track->EventCount() << ", notes " << track->Notes()
        << ", name " << Quoted(track->TrackName()) << ", syllables " << track->RawLyrics().size()
        << "\n";
  }
  out << "tempo map: " << file.TempoCount() << "\n";
  for (int i = 0; i < file.TempoCount(); ++i) {
    const PTempoData entry = file.GetTempo(i);
    out << "  tick " << entry->TickPos << ", ms " << entry->TimePos << ", tempo " << entry->Tempo
        << "\n";
  }
  out << "duration ms: " << file.Duration() << "\n"
      << "length ticks: " << file.PlayTicks() << "\n"
      << "lyrics track: " << file.LyricsTrack() << "\n"
      << "soft karaoke: " << (file.IsSoftKaraoke() ? "yes" : "no") << "\n"
      << "valid: " << (file.Valid() ? "yes" : "no") << "\n";
  // Tick conversions come first, whatever the order of the arguments.
  for (uint32_t t : ticks) out << "ticks " << t << " = ms " << file.Tick2TimePos(t) << "\n";
  for (uint32_t ms : times) out << "ms " << ms << " = ticks " << file.Time2TickPos(ms) << "\n";
  return 0;
}

}  // namespace clefwarden::playback
