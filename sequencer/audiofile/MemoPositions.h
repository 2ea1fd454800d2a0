#pragma once
// Positions in the lyrics text as the timing files count them, and the editor's own positions.
//
// The timing file counts the song text with CR LF between rows, so a row break takes two
// positions; a position on the second one (the LF) stands for the start of the next row.
// QPlainTextEdit counts one position per row break. Both count UTF-16 code units.
//
//   rows "one two" / "three four":
//     text position   0..7 -> 0..7 (7 = end of row 0), 8 -> 8 (start of row 1), 9 -> 8, 15 -> 14
//     editor position 8 -> 9
#include <QString>
#include <QStringList>
#include <vector>

class QPlainTextEdit;

class MemoPositions {
 public:
  MemoPositions() = default;
  explicit MemoPositions(const QStringList& rows);
  // The rows of a QPlainTextEdit's text ("\n" or U+2029 between rows).
  static MemoPositions OfText(const QString& plainText);
  static MemoPositions OfEditor(const QPlainTextEdit& editor);

  // A text position (CR LF = two) as an editor position; clamped to 0 .. the editor's length.
  int ToEditor(int textPos) const;
  // An editor position as a text position (the row break's first position for a position on it).
  int ToText(int editorPos) const;

  // Length of the text with CR LF between rows (no break after the last row).
  int TextLength() const;
  int EditorLength() const;
  int RowCount() const { return static_cast<int>(rowLengths.size()); }

 private:
  // Row lengths and each row's start in editor positions (a row break = one position).
  std::vector<int> rowLengths;
  std::vector<int> rowStarts;
};

// A range given in text positions (start, length) as editor positions.
struct EditorRange {
  int start = 0;
  int end = 0;
};
EditorRange ToEditorRange(const MemoPositions& map, int textStart, int textLength);
// Selects, in the editor, the range given in text positions.
void SelectTextRange(QPlainTextEdit& editor, int textStart, int textLength);
// The editor's current selection as a text-position start and length.
struct TextRange {
  int start = 0;
  int length = 0;
};
TextRange SelectedTextRange(const QPlainTextEdit& editor);
