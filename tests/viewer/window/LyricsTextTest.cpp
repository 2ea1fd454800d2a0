// Making the song text ready for adding: the editor's lines afterwards and the syllable list.
#include <gtest/gtest.h>

#include "viewer/window/LyricsText.h"

namespace {

struct PrepareCase {
  const char* name;
  QStringList editor;
  QStringList lines;
  QStringList words;
  friend void PrintTo(const PrepareCase& c, std::ostream* os) { *os << c.name; }
};

class Preparing : public ::testing::TestWithParam<PrepareCase> {};

TEST_P(Preparing, GivesTheEditorLinesAndTheWords) {
  const PrepareCase& c = GetParam();
  const clefwarden::TPreparedLyrics prepared = clefwarden::PrepareLyrics(c.editor);
  EXPECT_EQ(prepared.lines, c.lines);
  EXPECT_EQ(prepared.words, c.words);
}

QString LongLine(int words) {
  QStringList parts;
  for (int i = 0; i < words; ++i) parts << QStringLiteral("word%1").arg(i, 2, 10, QChar('0'));
  return parts.join(QLatin1Char(' '));
}

QStringList LongLineWords(int words) {
  QStringList out;
  for (int i = 0; i < words; ++i) out << QStringLiteral("word%1 ").arg(i, 2, 10, QChar('0'));
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Preparing,
    ::testing::Values(
        PrepareCase{"NumberedLine",
                    {"1. Hello,  world - again"},
                    {". Hello, world again"},
                    {". ", "Hello, ", "world ", "again "}},
        PrepareCase{"BlankAndDashLinesVanish", {"  ", "la", "-", "", " "}, {"la"}, {"la "}},
        PrepareCase{"Bracket", {"(Chorus)"}, {"Chorus)"}, {"Chorus) "}},
        PrepareCase{"SlashedWord", {"//word"}, {"word"}, {"/word "}},
        PrepareCase{"SignsBetweenSpacesAndAtTheStart",
                    {"# a + b = c @", "\u00A3 5 \u00A4 x"},
                    {"a b c", "x"},
                    {"a ", "b ", "c ", "x "}},
        PrepareCase{"LongerThan255Characters", {LongLine(60)}, {LongLine(60)}, LongLineWords(60)}));

TEST(SplittingWords, KeepsTrailingSpacesAndDropsTheRest) {
  QStringList words{"first "};
  clefwarden::SplitIntoWords(QStringLiteral("one two  three"), words);
  EXPECT_EQ(words, (QStringList{"first ", "one ", "two ", " "}));
}

TEST(TextQuestions, NameTheFileBetweenQuotesAndBlanks) {
  EXPECT_EQ(clefwarden::SaveTextQuestion(QStringLiteral("Untitled song text")),
            QStringLiteral("Do you want to save changes to \" Untitled song text \" text file?"));
  EXPECT_EQ(clefwarden::ReplaceTextQuestion(QStringLiteral("/a/b.txt")),
            QStringLiteral(
                "File name already exists! Do you want to replace existing file \" /a/b.txt \"?"));
}

}  // namespace
