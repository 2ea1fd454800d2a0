#pragma once
// The song text made ready for adding lyrics: the editor's lines tidied, and the syllable list
// of their words, each word with its trailing space. No widgets.
#include <QString>
#include <QStringList>

namespace clefwarden {

struct TPreparedLyrics {
  QStringList lines;  // what the editor shows afterwards
  QStringList words;  // the syllable list, one word a line
};

TPreparedLyrics PrepareLyrics(const QStringList& editorLines);

// Appends the space-terminated words of a line to `words`; what follows the last space is
// dropped.
void SplitIntoWords(QString line, QStringList& words);

// The questions of the text commands, with the file name in place.
QString SaveTextQuestion(const QString& fileName);
QString ReplaceTextQuestion(const QString& fileName);

}  // namespace clefwarden
