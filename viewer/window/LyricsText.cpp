#include "viewer/window/LyricsText.h"

namespace clefwarden {

namespace {

// The punctuation and digits that the preparation drops where they stand alone.
bool InSetS(QChar c) {
  static const QString kSet = QStringLiteral("!#$%&()*+,-./0123456789:;<=>?[\\]_{}@\u00A3\u00A4");
  return kSet.contains(c);
}

bool IsBlankLine(const QString& line) {
  return line.isEmpty() || line == QLatin1String(" ");
}

}  // namespace

void SplitIntoWords(QString line, QStringList& words) {
  for (qsizetype space = line.indexOf(QLatin1Char(' ')); space >= 0;
       space = line.indexOf(QLatin1Char(' '))) {
    words << line.left(space + 1);
    line.remove(0, space + 1);
  }
}

TPreparedLyrics PrepareLyrics(const QStringList& editorLines) {
  QStringList lines;
  for (const QString& line : editorLines)
    if (!IsBlankLine(line)) lines << line;
  for (QString& line : lines) {
    line += QLatin1Char(' ');
    QString collapsed;
    for (const QChar c : line)
      if (c != QLatin1Char(' ') || !collapsed.endsWith(QLatin1Char(' '))) collapsed += c;
    line = collapsed;
    if (!line.isEmpty() && (line.front() == QLatin1Char(' ') || InSetS(line.front())))
      line.remove(0, 1);
    for (bool found = true; found;) {
      found = false;
      for (qsizetype i = 1; i + 1 < line.size(); ++i) {
        if (line[i - 1] == QLatin1Char(' ') && InSetS(line[i]) && line[i + 1] == QLatin1Char(' ')) {
          line.remove(i - 1, 2);
          found = true;
          break;
        }
      }
    }
    if (line.startsWith(QLatin1Char(' '))) line.remove(0, 1);
  }
  TPreparedLyrics prepared;
  for (const QString& line : lines)
    if (!IsBlankLine(line)) prepared.lines << line;
  for (const QString& line : prepared.lines) SplitIntoWords(line, prepared.words);
  for (QString& line : prepared.lines) {
    if (line.startsWith(QLatin1Char('/'))) line.remove(0, 1);
    if (line.endsWith(QLatin1Char(' '))) line.chop(1);
  }
  return prepared;
}

QString SaveTextQuestion(const QString& fileName) {
  return QStringLiteral("Do you want to save changes to \" %1 \" text file?").arg(fileName);
}

QString ReplaceTextQuestion(const QString& fileName) {
  return QStringLiteral("File name already exists! Do you want to replace existing file \" %1 \"?")
      .arg(fileName);
}

}  // namespace clefwarden
