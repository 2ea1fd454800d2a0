/*
 * Prints a parsed MIDI file as labelled lines in a fixed order: header and chunks, note tracks
 * with their notes and lyrics, timing, karaoke data, then validity and messages. Names and lyrics
 * pass through one quoting routine, so a line break inside them cannot split a line of the dump.
 * The entry point that takes a path builds the model, prints it and turns validity into an exit
 * code.
 */
#include "viewer/notation/NotationDump.h"

#include <QTextStream>
#include <exception>

#include "platform/core/TextFile.h"
#include "viewer/notation/MidiFile.h"

namespace clefwarden {

QString Quoted(const QString& text) {
  QString out = QStringLiteral("\"");
  for (const QChar c : text) {
    // The backslash is escaped as well as the quote, so that a literal backslash followed by n
    // stays distinct from an escaped line feed.
    if (c == u'"' || c == u'\\') {
      out += u'\\';
      out += c;
    } else if (c == u'\n') {
      out += QStringLiteral("\\n");
    } else if (c == u'\r') {
      out += QStringLiteral("\\r");
    } else if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) {
      // Covers the remaining control characters, including 7F to 9F, as at least two hex digits
      // padded with zero. A tab becomes \x09.
      out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    } else {
      out += c;
    }
  }
  return out + u'"';
}

// Decoding comes first, so the escaping works on characters and both overloads give the same form.
QString Quoted(const TByteAry& bytes) {
  return Quoted(platform::DecodeCp1252(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size()))));
}

namespace {}  // namespace

void DumpNotation(const TMidiFile& file, QTextStream& out) {
  out << "format: " << file.Format() << '\n';
  out << "division: " << file.HeaderDivision() << '\n';
  out << "chunks: " << file.NumTracks() << '\n';
  // Events and names are read with the same index, so there must be a name for each event list.
  for (size_t t = 0; t < file.Events().size(); ++t) {
    out << "chunk " << t << ": name " << Quoted(file.TrackNames()[t]) << ", "
        << file.Events()[t].size() << " events\n";
  }
  out << "note tracks: " << file.Tracks().size()
      << (file.TrackPerChannel() ? " (one per channel)" : "") << '\n';
  for (const TMidiTrack& track : file.Tracks()) {
    out << "track " << track.Number() << ": instrument " << track.Instrument() << ' '
        << Quoted(track.InstrumentName()) << ", " << track.Notes().size() << " notes";
    // A track without a lyric list prints no count, while one with an empty list prints 0 lyrics.
    if (track.Lyrics()) out << ", " << track.Lyrics()->size() << " lyrics";
    out << '\n';
    for (const TMidiNote& n : track.Notes()) {
      out << "  note " << n.StartTime << ' ' << n.Duration << ": channel " << n.Channel
          << ", number " << n.NoteNumber << '\n';
    }
    if (track.Lyrics()) {
      for (const TMidiEvent& e : *track.Lyrics())
        out << "  lyric " << e.StartTime << ": channel " << e.Channel << ", " << Quoted(e.Value)
            << '\n';
    }
  }
  if (file.Time()) {
    out << "time signature: " << file.Time()->Numerator() << '/' << file.Time()->Denominator()
        << ", quarter " << file.Time()->Quarter() << ", measure " << file.Time()->Measure() << '\n';
    out << "tempo: " << file.Time()->Tempo() << '\n';
  } else {
    out << "time signature: none\n";
  }
  out << "karaoke: " << YesNo(file.KaraokeFound()) << ", lyric chunk " << file.LyricsTrack()
      << '\n';
  out << "total pulses: " << file.TotalPulses() << ", end time " << file.EndTime() << ", lyrics "
      << file.LyricsStartTime() << ".." << file.LyricsEndTime() << '\n';
  out << "valid: " << YesNo(file.Valid()) << '\n';
  for (const TMidiMessage& m : file.Messages()) {
    out << "message";
    if (m.Box == TMidiMessage::TBox::Plain) out << " (plain)";
    if (m.CloseInvalidFirst) out << " (closes the file)";
    out << ": " << m.Text << '\n';
  }
}

// An invalid file is still dumped in full before 1 is returned. A standard exception also gives 1,
// with its text on the same stream, after whatever was printed before it.
int DumpNotationFile(const QString& path, QTextStream& out) {
  try {
    const TMidiFile file(path);
    DumpNotation(file, out);
    return file.Valid() ? 0 : 1;
  } catch (const std::exception& e) {
    out << "error: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace clefwarden
