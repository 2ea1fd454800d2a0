/*
 * Edits the lyrics of a MIDI file from the command line. All arguments are parsed before the file
 * is read, so a malformed one ends the run with nothing opened. The edits are then applied in
 * memory, in the order given, and the destination is written once after the last of them. An edit
 * that names an unknown track therefore leaves the destination untouched, even when earlier edits
 * succeeded.
 */
#include "viewer/WriteCommand.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

#include "viewer/notation/Lyrics.h"
#include "viewer/notation/MidiFile.h"

namespace clefwarden {

namespace {

// One parsed --lyric argument. The track is still a number here; TrackIndex turns it into an index
// once the file is read.
struct TLyricEdit {
  int32_t track = 0;  // the note track's number, as `--dump notation` prints it
  int32_t tick = 0;
  QByteArray text;  // formatted text, Windows-1252
};

const char kWriteUsage[] =
    "Usage: Clefwarden --write FILE OUT [--lyric TRACK:TICK:TEXT ...]\n"
    "  TRACK is a note track's number as --dump notation prints it, TICK a time in pulses,\n"
    "  TEXT the lyric with \"..1\", \"..2\", \"..3\" for a leading or trailing space, line feed\n"
    "  or carriage return; an empty TEXT deletes the lyric.\n";

int WriteUsage(const QString& problem) {
  QTextStream err(stderr);
  err << problem << '\n' << kWriteUsage;
  return 2;
}

// TRACK:TICK:TEXT; the text may hold colons of its own.
std::optional<TLyricEdit> ParseLyric(const QString& arg, QString& problem) {
  const qsizetype first = arg.indexOf(u':');
  // Only the first two colons separate fields. In "2:480:a:b" they are at 1 and 5, which gives
  // track 2, tick 480 and the text "a:b". A missing first colon also leaves second at -1, so one
  // test covers both.
  const qsizetype second = first < 0 ? -1 : arg.indexOf(u':', first + 1);
  if (second < 0) {
    problem = QStringLiteral("A lyric is given as TRACK:TICK:TEXT, not \"%1\".").arg(arg);
    return std::nullopt;
  }
  TLyricEdit edit;
  bool trackOk = false, tickOk = false;
  edit.track = arg.first(first).toInt(&trackOk);
  edit.tick = arg.sliced(first + 1, second - first - 1).toInt(&tickOk);
  if (!trackOk || !tickOk || edit.tick < 0) {
    problem =
        QStringLiteral("The track and tick of \"%1\" are not whole numbers of 0 or more.").arg(arg);
    return std::nullopt;
  }
  // The test is for no value, not for empty text: an empty text must pass, because it asks for a
  // deletion.
  const std::optional<QByteArray> text = EncodeLyricText(arg.sliced(second + 1));
  if (!text) {
    problem = QStringLiteral("The lyric \"%1\" has a character that Windows-1252 cannot hold.")
                  .arg(arg.sliced(second + 1));
    return std::nullopt;
  }
  edit.text = *text;
  return edit;
}

// Finds the position in Tracks() of the track with this number, since the two can differ. The
// first match wins.
std::optional<int32_t> TrackIndex(const TMidiFile& file, int32_t number) {
  for (size_t i = 0; i < file.Tracks().size(); ++i)
    if (file.Tracks()[i].Number() == number) return static_cast<int32_t>(i);
  return std::nullopt;
}

}  // namespace

std::optional<int> RunWriteCommand(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--write") != 0) return std::nullopt;
  if (argc < 4) return WriteUsage(QStringLiteral("No file to read and write given."));
  const QString source = QFile::decodeName(argv[2]);
  const QString destination = QFile::decodeName(argv[3]);
  std::vector<TLyricEdit> edits;
  for (int i = 4; i < argc; ++i) {
    // The bound test keeps the argv[++i] below inside the arguments, so a final --lyric without a
    // value ends here too.
    if (std::strcmp(argv[i], "--lyric") != 0 || i + 1 >= argc)
      return WriteUsage(
          QStringLiteral("Unknown argument \"%1\".").arg(QString::fromLocal8Bit(argv[i])));
    QString problem;
    const std::optional<TLyricEdit> edit = ParseLyric(QString::fromLocal8Bit(argv[++i]), problem);
    if (!edit) return WriteUsage(problem);
    edits.push_back(*edit);
  }

  QTextStream err(stderr);
  try {
    TMidiFile file(source);
    // Printed before the validity test, so that the reader's messages also appear for a file that
    // is refused.
    for (const TMidiMessage& m : file.Messages()) err << m.Text << '\n';
    if (!file.Valid()) {
      err << "Not written: " << source << " is not a MIDI file with notes that can be read.\n";
      return 1;
    }
    for (const TLyricEdit& edit : edits) {
      const std::optional<int32_t> index = TrackIndex(file, edit.track);
      if (!index) {
        // WriteUsage writes to stderr through a stream of its own. Without this flush the messages
        // still buffered here would come out after the usage text.
        err.flush();
        return WriteUsage(QStringLiteral("%1 has no note track %2.").arg(source).arg(edit.track));
      }
      file.SaveALyricEvent(*index, edit.tick, edit.text);
    }
    // Only a notice: the write goes ahead and the exit code can still be 0.
    if (const std::optional<QString> notKept = file.LyricsNotKeptMessage()) err << *notKept << '\n';
    if (QString reason; !file.Write(destination, &reason)) {
      err << "Could not write " << destination << ": " << reason << ".\n";
      return 1;
    }
    // The bad_alloc handler has to come first, because the std::exception handler would catch that
    // type as well.
    return 0;
  } catch (const std::bad_alloc&) {
    err << "Not written: there is not enough memory for " << source << ".\n";
    return 1;
  } catch (const std::exception& e) {
    err << "Could not read " << source << ": " << e.what() << '\n';
    return 1;
  }
}

}  // namespace clefwarden
