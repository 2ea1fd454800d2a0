/*
 * Checks the drawing settings that symbols read through CommonVars(): note metrics, note colours,
 * the letter font, symbol images, pens and brushes. The tests work on the object the fixture holds
 * as vars, change it through its setters and read the derived values back. Error messages arrive
 * in the fixture's dialogs, which lets a test tell images that loaded quietly from a missing one
 * that was reported.
 */
#include <gtest/gtest.h>

#include <QFontInfo>

#include "tests/viewer/symbols/SymbolsFixture.h"
#include "viewer/sheet/Fonts.h"

namespace clefwarden {
namespace {

using CommonVarsTest = SymbolsFixture;

TEST_F(CommonVarsTest, OneObjectIsReachedThroughTheGlobal) {
  EXPECT_TRUE(HasCommonVars());
  EXPECT_EQ(&CommonVars(), vars.get());
  // The global has to follow the object's lifetime: once the owner lets go, HasCommonVars() must
  // turn false, since CommonVars() would have nothing to refer to.
  vars.reset();
  EXPECT_FALSE(HasCommonVars());
}

TEST_F(CommonVarsTest, MetricsForSmallAndLargeNotes) {
  struct Metrics {
    int ls, staff, nh, nw;
  };
  EXPECT_EQ(vars->Line_Space(), 5);  // small notes from the start
  // Large comes first so that the second pass also proves the way back to small. The staff height
  // is four spaces plus five lines: 4 * 7 + 5 = 33 and 4 * 5 + 5 = 25.
  for (const auto& [large, m] :
       {std::pair{true, Metrics{7, 33, 8, 10}}, std::pair{false, Metrics{5, 25, 6, 7}}}) {
    vars->SetNoteSize(large);
    EXPECT_EQ(vars->Line_Space(), m.ls);
    EXPECT_EQ(vars->Staff_Height(), m.staff);
    EXPECT_EQ(vars->Note_Height(), m.nh);
    EXPECT_EQ(vars->Note_Width(), m.nw);
  }
}

TEST_F(CommonVarsTest, NoteColorsByNoteScale) {
  constexpr uint32_t Black = 0xFF000000u;
  EXPECT_EQ(vars->NoteColor(60), Black);  // before any colours are set
  std::vector<uint32_t> colors;
  // Each colour carries its own position, so a wrong index shows in the value. Note 60 lies three
  // semitones above the A at 57 and takes the fourth entry, 0xFF000004.
  for (uint32_t i = 0; i < 13; ++i) colors.push_back(0xFF000000u | (i + 1));
  vars->SetColors(colors);
  EXPECT_EQ(vars->NoteColor(57), 0xFF000001u);  // A
  EXPECT_EQ(vars->NoteColor(60), 0xFF000004u);  // C
  EXPECT_EQ(vars->NoteColor(68), 0xFF00000Cu);  // G sharp, the twelfth
  // Eleven colours cannot cover the twelve note scales, and then every note is black, even those
  // that would have had an entry.
  vars->SetColors(std::vector<uint32_t>(11, 0xFFFF0000u));
  for (int n = 57; n < 69; ++n) EXPECT_EQ(vars->NoteColor(n), Black) << n;
  vars->SetColors({});
  EXPECT_EQ(vars->NoteColor(0), Black);
}

TEST_F(CommonVarsTest, LetterFontIsClampedAndKeptWhenOnlyAntialiasingChanges) {
  EXPECT_EQ(vars->LetterFont_Name(), QStringLiteral("Segoe UI"));  // present through DejaVu
  EXPECT_EQ(vars->LetterFont_Size(), 12);
  EXPECT_EQ(vars->LetterFont_Style(), 0);
  EXPECT_TRUE(vars->LetterFont_Antialiasing());
  EXPECT_EQ(vars->Letter_Font().pixelSize(), 12);

  // Sizes are held between 9 and 13: 20 becomes 13 here and 5 becomes 9 below.
  vars->SetLettersFont(QStringLiteral("Tahoma"), 20, 1, true);
  EXPECT_EQ(vars->LetterFont_Size(), 13);
  EXPECT_EQ(vars->Letter_Font().pixelSize(), 13);
  EXPECT_TRUE(vars->Letter_Font().bold());
  vars->SetLettersFont(QStringLiteral("Tahoma"), 5, 0, true);
  EXPECT_EQ(vars->LetterFont_Size(), 9);
  EXPECT_FALSE(vars->Letter_Font().bold());

  // Repeats the name, size and style in force, so only the last argument differs; the other
  // settings must survive the call.
  vars->SetLettersFont(QStringLiteral("Tahoma"), 9, 0, false);
  EXPECT_FALSE(vars->LetterFont_Antialiasing());
  EXPECT_EQ(vars->LetterFont_Size(), 9);
  EXPECT_EQ(vars->LetterFont_Name(), QStringLiteral("Tahoma"));
}

TEST_F(CommonVarsTest, FontNamesFindDebianSubstitutes) {
  struct Case {
    const char* asked;
    const char* used;
  };
  for (const Case c : {Case{"Segoe UI", "DejaVu Sans"}, Case{"Tahoma", "DejaVu Sans"},
                       Case{"Arial", "Liberation Sans"}}) {
    EXPECT_TRUE(FontFamilyPresent(c.asked)) << c.asked;
    // QFontInfo tells which family was really matched, while a QFont would just repeat the name it
    // was asked for.
    EXPECT_EQ(QFontInfo(MakePixelFont(c.asked, 12, 0)).family(), QString(c.used)) << c.asked;
  }
  EXPECT_FALSE(FontFamilyPresent(QStringLiteral("No Such Font Family 7")));
}

TEST_F(CommonVarsTest, MeasureStringLeavesAMarginOnEachSide) {
  const QRectF la = vars->MeasureString(QStringLiteral("la"));
  const QRectF lala = vars->MeasureString(QStringLiteral("lala"));
  EXPECT_EQ(la.topLeft(), QPointF(0, 0));
  // With text of width t, "la" measures t + 4 and "lala" 2t + 4, because the margins count once
  // per string. The difference is therefore t, the width of "la" less its margins.
  EXPECT_NEAR(lala.width() - la.width(), la.width() - 4.0, 0.5);  // 12 / 6 on each side
  EXPECT_GE(la.height(), 12.0);
  EXPECT_LE(la.height(), 18.0);
  EXPECT_TRUE(vars->MeasureString(QString()).isEmpty());
  vars->SetLettersFont(QStringLiteral("Segoe UI"), 9, 0, true);
  EXPECT_LT(vars->MeasureString(QStringLiteral("la")).width(), la.width());
}

TEST_F(CommonVarsTest, ImagesHaveTheirSizesAndSlots) {
  const std::vector<QImage>& digits = vars->SymbolImages();
  ASSERT_EQ(digits.size(), 13u);
  for (int slot = 0; slot < 13; ++slot) {
    // The number itself is the index, so a number without an image leaves a null entry, and 12
    // makes the vector 13 long.
    const bool held =
        slot == 2 || slot == 3 || slot == 4 || slot == 6 || slot == 8 || slot == 9 || slot == 12;
    EXPECT_EQ(!digits[slot].isNull(), held) << slot;
    if (held) {
      EXPECT_EQ(digits[slot].size(), QSize(30, 30)) << slot;
    }
  }
  EXPECT_EQ(vars->imgTreble().size(), QSize(77, 202));
  EXPECT_EQ(vars->bitmapBass().size(), QSize(108, 130));
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();

  vars->ReleaseSymbolImages();
  EXPECT_TRUE(vars->SymbolImages().empty());
  EXPECT_TRUE(vars->imgTreble().isNull());
  // Loading after a release must bring back the digits and the clefs alike.
  vars->LoadSymbolImages();
  EXPECT_EQ(vars->SymbolImages()[12].size(), QSize(30, 30));
  EXPECT_EQ(vars->imgBass().size(), QSize(108, 130));
}

TEST_F(CommonVarsTest, AMissingImageIsReportedOncePerRun) {
  EXPECT_TRUE(LoadPngResource(QStringLiteral("SEVEN_PNG")).isNull());
  EXPECT_TRUE(LoadPngResource(QStringLiteral("SEVEN_PNG")).isNull());
  // Both calls return a null image, but only the first adds a message.
  EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Error loading resource, SEVEN_PNG")});
}

TEST_F(CommonVarsTest, PensAndBrushes) {
  EXPECT_EQ(vars->Pen_Blue().GetColor(), 0x9B6464FAu);  // ARGB 155, 100, 100, 250
  EXPECT_EQ(vars->Pen_Red().GetColor(), 0x9BFA6464u);
  EXPECT_DOUBLE_EQ(vars->Pen_Blue().GetWidth(), 1.0);
  EXPECT_EQ(vars->Brushes_White().Color().rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(vars->Brushes_Black().Color().rgba(), 0xFF000000u);
}

}  // namespace
}  // namespace clefwarden
