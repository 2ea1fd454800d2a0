/*
 * Translates between text positions, where a row break counts as two, and the editor's own, where
 * it counts as one. A map is a snapshot of the rows, so it no longer fits once the text changes;
 * the selection helpers therefore build a fresh one on each call. Both directions first find the
 * row and then correct by one position for each earlier break.
 */
#include "sequencer/audiofile/MemoPositions.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

MemoPositions::MemoPositions(const QStringList& rows) {
  rowLengths.reserve(rows.size());
  rowStarts.reserve(rows.size());
  int start = 0;
  for (const QString& row : rows) {
    rowStarts.push_back(start);
    rowLengths.push_back(static_cast<int>(row.size()));
    start += static_cast<int>(row.size()) + 1;
  }
  if (rows.isEmpty()) {
    rowStarts.push_back(0);
    rowLengths.push_back(0);
  }
}

MemoPositions MemoPositions::OfText(const QString& plainText) {
  QString text = plainText;
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return MemoPositions(text.split(QLatin1Char('\n')));
}

MemoPositions MemoPositions::OfEditor(const QPlainTextEdit& editor) {
  return OfText(editor.toPlainText());
}

int MemoPositions::TextLength() const {
  // Every row but the last is followed by two positions.
  return EditorLength() + RowCount() - 1;
}

int MemoPositions::EditorLength() const {
  return rowStarts.back() + rowLengths.back();
}

int MemoPositions::ToEditor(int textPos) const {
  if (textPos <= 0) return 0;
  // Row r starts at rowStarts[r] + r in text positions (each earlier break is one longer).
  int lo = 0;
  int hi = RowCount() - 1;
  while (lo < hi) {  // the last row whose text start is <= textPos
    // Rounding up is what ends the loop: with lo 0 and hi 1, a middle rounded down would stay 0
    // and lo = mid would change nothing.
    const int mid = (lo + hi + 1) / 2;
    if (rowStarts[mid] + mid <= textPos)
      lo = mid;
    else
      hi = mid - 1;
  }
  const int row = lo;
  const int offset = textPos - (rowStarts[row] + row);
  if (offset <= rowLengths[row]) return rowStarts[row] + offset;
  if (row + 1 < RowCount()) return rowStarts[row + 1];  // on the LF: start of the next row
  return EditorLength();
}

int MemoPositions::ToText(int editorPos) const {
  if (editorPos <= 0) return 0;
  // The first row starting after the position is found, so the row before it holds the position.
  // With row starts 0 and 8, editor position 9 gives row 1, offset 1 and text position 8 + 1 + 1 =
  // 10.
  const auto it = std::upper_bound(rowStarts.begin(), rowStarts.end(), editorPos);
  const int row = static_cast<int>(it - rowStarts.begin()) - 1;
  const int offset = std::min(editorPos - rowStarts[row], rowLengths[row]);
  return rowStarts[row] + row + offset;
}

EditorRange ToEditorRange(const MemoPositions& map, int textStart, int textLength) {
  const int start = map.ToEditor(textStart);
  // A negative length counts as zero, and the end never falls before the start.
  const int end = std::max(start, map.ToEditor(textStart + std::max(0, textLength)));
  return {start, end};
}

void SelectTextRange(QPlainTextEdit& editor, int textStart, int textLength) {
  const EditorRange range = ToEditorRange(MemoPositions::OfEditor(editor), textStart, textLength);
  QTextCursor cursor = editor.textCursor();
  cursor.setPosition(range.start);
  cursor.setPosition(range.end, QTextCursor::KeepAnchor);
  editor.setTextCursor(cursor);
}

TextRange SelectedTextRange(const QPlainTextEdit& editor) {
  const MemoPositions map = MemoPositions::OfEditor(editor);
  const QTextCursor cursor = editor.textCursor();
  const int start = map.ToText(cursor.selectionStart());
  return {start, map.ToText(cursor.selectionEnd()) - start};
}
