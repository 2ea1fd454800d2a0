#include "sequencer/audiofile/MemoPositions.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

namespace {

const QStringList kTwoRows{QStringLiteral("one two"), QStringLiteral("three four")};

TEST(MemoPositions, TextToEditorAndBack) {
  const MemoPositions map(kTwoRows);
  EXPECT_EQ(map.TextLength(), 19);
  EXPECT_EQ(map.EditorLength(), 18);
  struct Case {
    int text, editor;
  };
  // 7 is the CR (end of row 0), 8 the LF (start of row 1), 9 the first letter of row 1.
  for (const Case c : {Case{-3, 0}, Case{0, 0}, Case{4, 4}, Case{7, 7}, Case{8, 8}, Case{9, 8},
                       Case{15, 14}, Case{19, 18}, Case{20, 18}, Case{500, 18}})
    EXPECT_EQ(map.ToEditor(c.text), c.editor) << "text position " << c.text;
  for (const Case c : {Case{0, 0}, Case{7, 7}, Case{9, 8}, Case{15, 14}, Case{19, 18}})
    EXPECT_EQ(map.ToText(c.editor), c.text) << "editor position " << c.editor;
}

TEST(MemoPositions, EmptyRowsAndEmptyText) {
  // "a", "", "b": text a CR LF CR LF b
  const MemoPositions map(QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")});
  EXPECT_EQ(map.TextLength(), 6);
  struct Case {
    int text, editor;
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 3}, Case{5, 3}, Case{6, 4}})
    EXPECT_EQ(map.ToEditor(c.text), c.editor) << "text position " << c.text;
  EXPECT_EQ(map.ToText(2), 3);
  EXPECT_EQ(map.ToText(3), 5);

  const MemoPositions none = MemoPositions::OfText(QString());
  EXPECT_EQ(none.ToEditor(5), 0);
  EXPECT_EQ(none.ToText(5), 0);
}

TEST(MemoPositions, PieceSelectionsOfTwoRows) {
  // The pieces "one ", "two ", "/three ", "four " select (start, length) in text positions;
  // the row sign's selection is one shorter and starts on the LF.
  QPlainTextEdit editor;
  editor.setPlainText(kTwoRows.join(QLatin1Char('\n')));
  struct Case {
    int start, length;
    QString shown;
  };
  for (const Case& c :
       {Case{0, 4, "one "}, Case{4, 4, QStringLiteral("two") + QChar::ParagraphSeparator},
        Case{8, 6, "three"}, Case{15, 5, "four"}}) {
    SelectTextRange(editor, c.start, c.length);
    EXPECT_EQ(editor.textCursor().selectedText(), c.shown) << "from " << c.start;
  }
  SelectTextRange(editor, 9, 5);
  const TextRange back = SelectedTextRange(editor);
  EXPECT_EQ(back.start, 9);
  EXPECT_EQ(back.length, 5);
}

}  // namespace
