// The staff: its header, times, height, full justification, lyric placement and editing, what
// a point on it maps to, and what its drawing leaves out.
#include <gtest/gtest.h>

#include "tests/TestSupport.h"
#include "tests/viewer/symbols/ImageCompare.h"
#include "tests/viewer/symbols/StaffFixture.h"

namespace clefwarden {
namespace {

using namespace testing_images;
using StaffTest = StaffFixture;

TEST_F(StaffTest, HeaderHoldsTheClefAndTheKeysTrebleSigns) {
  struct Case {
    int sharps, flats;
    bool large;
    int header;  // 3*NW + signs * 3*NH/2 + LM + 5
  };
  const Case cases[] = {{0, 0, false, 30}, {3, 0, false, 57}, {0, 2, false, 48},
                        {0, 0, true, 39},  {3, 0, true, 75},  {0, 6, true, 111}};
  for (const Case& c : cases) {
    vars->SetNoteSize(c.large);
    key = std::make_unique<TKeySignature>(c.sharps, c.flats);
    symbols.clear();
    Add<TRestSymbol>(0, TNoteDuration::Quarter);
    AddChord(Quarter, {{40, Quarter}}, TClef::Bass);  // the bass signs are as wide
    const auto staff = MakeStaff();
    EXPECT_EQ(staff->LeftMargin(), c.header) << c.sharps << " " << c.flats << " " << c.large;
    EXPECT_EQ(staff->GetSymbolPosX(0), c.header);
    EXPECT_EQ(staff->Width(), c.header + symbols[0]->Width() + symbols[1]->Width());
  }
}

TEST_F(StaffTest, ClefIsThatOfTheFirstChordElseTreble) {
  Add<TRestSymbol>(0, TNoteDuration::Quarter);
  Add<TBarSymbol>(Measure);
  EXPECT_EQ(MakeStaff()->Clef(), TClef::Treble);
  AddChord(Measure, {{40, Quarter}}, TClef::Bass);
  AddChord(Measure + Quarter, {{72, Quarter}}, TClef::Treble);
  EXPECT_EQ(MakeStaff()->Clef(), TClef::Bass);
  EXPECT_EQ(MakeStaff(0, 1, 3)->Clef(), TClef::Treble);
}

TEST_F(StaffTest, SymbolRangeMeasuresAndTimes) {
  Add<TTimeSigSymbol>(4, 4);                          // 0
  AddChord(0, {{60, Quarter}});                       // 1
  Add<TRestSymbol>(Quarter, TNoteDuration::Half);     // 2
  Add<TBarSymbol>(Measure);                           // 3
  Add<TRestSymbol>(Measure, TNoteDuration::Quarter);  // 4
  AddChord(Measure + Quarter, {{64, 3 * Quarter}});   // 5, ends at 2 measures
  Add<TBarSymbol>(2 * Measure);                       // 6
  Add<TBarSymbol>(3 * Measure);                       // 7
  Add<TBlankSymbol>(3 * Measure + 10, 8);             // 8
  struct Case {
    int from, to;
    int count, measures, start, end;
  };
  const Case cases[] = {
      {0, 8, 9, 3, -1, 3 * Measure + 10},                // a time signature has no time
      {1, 2, 2, 0, 0, Quarter},                          // the chord ends where the rest starts
      {4, 5, 2, 0, Measure, 2 * Measure},                // a chord's end beyond every start
      {3, 5, 3, 1, Measure, 2 * Measure},                // the bar and its rest start together
      {6, 8, 3, 2, 2 * Measure, 3 * Measure + 10},       // bar then bar: the first bar's time
      {7, 8, 2, 1, 3 * Measure + 10, 3 * Measure + 10},  // bar then later symbol: its time
      {5, 4, 0, 0, 0, 0},                                // empty
      {-3, 1, 2, 0, -1, Quarter},                        // indexes outside the list are left out
      {7, 20, 2, 1, 3 * Measure + 10, 3 * Measure + 10},
  };
  for (const Case& c : cases) {
    const auto staff = MakeStaff(0, 1, c.from, c.to);
    const std::string where = std::to_string(c.from) + ".." + std::to_string(c.to);
    EXPECT_EQ(int(staff->Symbols().size()), c.count) << where;
    EXPECT_EQ(staff->Measures(), c.measures) << where;
    EXPECT_EQ(staff->StartTime(), c.start) << where;
    EXPECT_EQ(staff->EndTime(), c.end) << where;
  }
  EXPECT_EQ(MakeStaff(0, 1, 1, 2)->Symbols()[0], symbols[1].get());
  EXPECT_EQ(MakeStaff()->MeasureLength(), Measure);
}

// Rests and bars reach neither above nor below; the treble clef at the left reaches 2*NH both
// ways, the bass clef not at all.
TEST_F(StaffTest, HeightByTrackMeasureNumbersAndLyrics) {
  struct Case {
    bool large;
    TClef clef;
    bool showMeasures;
    int tracknum, totaltracks;
    bool editing;
    int ytop, height;
  };
  const Case cases[] = {
      {false, TClef::Treble, false, 0, 2, false, 18, 60},  // above 12 + NH; 18 + 30 + 12
      {false, TClef::Treble, true, 0, 2, false, 24, 66},   // room for measure numbers: 3*NH
      {false, TClef::Treble, true, 1, 3, false, 18, 60},   // only on the first shown track
      {false, TClef::Treble, true, 2, 3, false, 18, 78},   // the last track: 3*NH more
      {false, TClef::Treble, false, 0, 1, false, 18, 78},  // the only track is the last one
      {false, TClef::Treble, false, 0, 2, true, 18, 72},   // editing lyrics: the lyric band
      {false, TClef::Bass, true, 0, 2, false, 24, 54},
      {false, TClef::Bass, false, 1, 2, true, 6, 6 + 30 + 12 + 18},
      {true, TClef::Treble, true, 0, 2, false, 32, 32 + 40 + 16},
      {true, TClef::Bass, false, 1, 2, false, 8, 8 + 40 + 24},
  };
  for (const Case& c : cases) {
    vars->SetNoteSize(c.large);
    symbols.clear();
    Add<TBarSymbol>(0);
    Add<TRestSymbol>(0, TNoteDuration::Whole);
    if (c.clef == TClef::Bass) {
      // A whole note on the middle line: no stem, nothing outside the staff.
      const TChordSymbol* chord = AddChord(Measure, {{50, Measure}}, TClef::Bass);
      ASSERT_EQ(chord->AboveStaff(), 0);
      ASSERT_EQ(chord->BelowStaff(), 0);
    }
    options.showMeasures = c.showMeasures;
    options.isLyricsEditing = c.editing;
    const auto staff = MakeStaff(c.tracknum, c.totaltracks);
    const std::string where = std::to_string(&c - cases);
    EXPECT_EQ(staff->Ytop(), c.ytop) << where;
    EXPECT_EQ(staff->Height(), c.height) << where;
    EXPECT_EQ(staff->ShowMeasures(), c.showMeasures && c.tracknum == 0) << where;
    const int NH = vars->Note_Height();
    const bool last = c.tracknum == c.totaltracks - 1;
    EXPECT_EQ(staff->LyricLineY(), c.height - 12 - (last ? 3 * NH : 0)) << where;
  }
}

TEST_F(StaffTest, LastTracksStaffIsTallerAndItsLyricLineHigher) {
  for (const bool large : {false, true}) {
    vars->SetNoteSize(large);
    symbols.clear();
    Add<TRestSymbol>(0, TNoteDuration::Quarter);
    AddChord(Quarter, {{60, Quarter}});
    lyrics.clear();
    lyrics.push_back(std::make_unique<TLyricSymbol>(Quarter, QStringLiteral("la")));
    const auto upper = MakeStaff(0, 2);
    const auto lower = MakeStaff(1, 2);
    for (TStaff* staff : {upper.get(), lower.get()}) {
      staff->SetEndTime(Measure);
      staff->AddLyrics(&lyrics);
      staff->CalculateHeight(false);
      ASSERT_NE(staff->Lyrics(), nullptr);
    }
    const int NH = vars->Note_Height();
    EXPECT_EQ(lower->Height(), upper->Height() + 3 * NH);
    EXPECT_EQ(upper->Height() - upper->LyricLineY(), 12);
    EXPECT_EQ(lower->Height() - lower->LyricLineY(), 12 + 3 * NH);
    // Where the lyric is drawn: below the staff, at the lyric line.
    const QImage image = Render(lower->Width(), lower->Height(), 2, [&](TGraphics& g, TPen& pen) {
      lower->Draw(g, QRectF(0, 0, lower->Width(), lower->Height()), pen);
    });
    const int band = 2 * lower->LyricLineY();
    const QRectF ink = InkBounds(image.copy(0, band, image.width(), image.height() - band), 2);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.bottom(), 12);
  }
}

TEST_F(StaffTest, FullJustificationSharesTheFreeWidthAmongStartTimeGroups) {
  options.scrollVert = true;
  struct Case {
    bool large;
    int blankWidth;  // each of 10 groups: a blank and a quarter rest at one time
    int extra;
  };
  // Normal notes: header 30, rest 15. 10 * (56 + 15) = 710 leaves 60 free: (60 - 1) / 10 = 5.
  const Case cases[] = {{false, 56, 5},
                        {false, 57, 4},
                        {false, 10, 12},     // at most 2*NH
                        {true, 10, 16},      // large notes: at most 16
                        {false, 100, -38}};  // wider than the page: (800 - 1180 - 1) / 10
  for (const Case& c : cases) {
    vars->SetNoteSize(c.large);
    symbols.clear();
    for (int k = 0; k < 10; ++k) {
      Add<TBlankSymbol>(k * Quarter, c.blankWidth);
      Add<TRestSymbol>(k * Quarter, TNoteDuration::Quarter);
    }
    const int rest = symbols[1]->Width();
    const auto staff = MakeStaff();
    EXPECT_EQ(staff->Width(), PW);
    for (size_t i = 0; i < symbols.size(); i += 2) {
      EXPECT_EQ(symbols[i]->Width(), c.blankWidth + c.extra) << c.blankWidth << " " << i;
      EXPECT_EQ(symbols[i + 1]->Width(), rest) << c.blankWidth << " " << i;
    }
  }
  // Without vertical scrolling the staff is as wide as its symbols and nothing is widened.
  options.scrollVert = false;
  vars->SetNoteSize(false);
  symbols.clear();
  Add<TBlankSymbol>(0, 56);
  Add<TRestSymbol>(Quarter, TNoteDuration::Quarter);
  EXPECT_EQ(MakeStaff()->Width(), 30 + 56 + 15);
  EXPECT_EQ(symbols[0]->Width(), 56);
}

// Symbols (normal notes, header 30): 4/4 (12 wide, no time), blank@0 20, rest@96 15,
// bar@384 10, blank@384 30, rest@480 15, bar@768 10.
class StaffLyricsTest : public StaffFixture {
 protected:
  void SetUp() override {
    StaffFixture::SetUp();
    Add<TTimeSigSymbol>(4, 4);
    Add<TBlankSymbol>(0, 20);
    Add<TRestSymbol>(Quarter, TNoteDuration::Quarter);
    Add<TBarSymbol>(Measure);
    Add<TBlankSymbol>(Measure, 30);
    Add<TRestSymbol>(Measure + Quarter, TNoteDuration::Quarter);
    Add<TBarSymbol>(2 * Measure);
    staff = MakeStaff();
    staff->SetEndTime(3 * Measure);
  }

  TLyricSymbol* AddLyric(int time, const char* text) {
    lyrics.push_back(std::make_unique<TLyricSymbol>(time, QString::fromUtf8(text)));
    return lyrics.back().get();
  }

  std::vector<int> ShownTimes() const {
    std::vector<int> times;
    if (staff->Lyrics() != nullptr)
      for (const TLyricSymbol* lyric : *staff->Lyrics()) times.push_back(lyric->StartTime());
    return times;
  }

  std::unique_ptr<TStaff> staff;
};

TEST_F(StaffLyricsTest, LyricsEndThreePixelsBeforeTheRightEdgeOfTheirSymbol) {
  struct Case {
    int time;
    int rightEdge;  // staff x where the lyric is to end, 3 pixels before it; or its left x
    bool leftAligned;
  };
  const Case cases[] = {
      {0, 30 + 12 + 20, false},             // the blank at 0, after the time signature
      {Quarter, 30 + 47, false},            // the rest at 96
      {Measure, 30 + 47 + 10 + 30, false},  // on a bar: under the blank after it
      {200, 30 + 47 + 10 + 30, false},      // between: under the next symbol's place
      {2 * Measure, 30 + 102 + 10, true},   // on the last bar, nothing after it
      {2 * Measure + 50, 30 + 112, true},   // beyond the last symbol
  };
  for (const Case& c : cases) AddLyric(c.time, "la");
  // Lyrics are placed in time order by one walk over the symbols.
  std::stable_sort(lyrics.begin(), lyrics.end(),
                   [](const auto& a, const auto& b) { return a->StartTime() < b->StartTime(); });
  staff->AddLyrics(&lyrics);
  ASSERT_NE(staff->Lyrics(), nullptr);
  ASSERT_EQ(staff->Lyrics()->size(), std::size(cases));
  for (const Case& c : cases) {
    const auto it = std::find_if(lyrics.begin(), lyrics.end(),
                                 [&](const auto& l) { return l->StartTime() == c.time; });
    const TLyricSymbol& lyric = **it;
    if (c.leftAligned)
      EXPECT_EQ(staff->LeftMargin() + lyric.X(), c.rightEdge) << c.time;
    else
      EXPECT_EQ(staff->LeftMargin() + lyric.X() + lyric.Width(), c.rightEdge - 3) << c.time;
  }
  // The lyric at the bar ends 3 pixels before the right edge of the symbol after the bar.
  const TLyricSymbol& atBar = *lyrics[3];
  ASSERT_EQ(atBar.StartTime(), Measure);
  EXPECT_EQ(staff->LeftMargin() + atBar.X() + atBar.Width(),
            staff->GetSymbolPosX(4) + symbols[4]->Width() - 3);
}

TEST_F(StaffLyricsTest, AddLyricsTakesOnlyTheStaffsTimeRange) {
  // A staff from the first bar on starts at 384 (its bar and blank start together).
  const auto second = MakeStaff(0, 1, 3);
  second->SetEndTime(2 * Measure);
  AddLyric(0, "a");
  AddLyric(Measure, "b");
  AddLyric(Measure + Quarter, "c");
  AddLyric(2 * Measure, "d");            // the end time belongs to the next staff
  AddLyric(Measure + 2 * Quarter, "e");  // out of order: the walk has already ended
  second->AddLyrics(&lyrics);
  ASSERT_NE(second->Lyrics(), nullptr);
  std::vector<int> times;
  for (const TLyricSymbol* lyric : *second->Lyrics()) times.push_back(lyric->StartTime());
  EXPECT_EQ(times, (std::vector<int>{Measure, Measure + Quarter}));

  // No lyric in range: no lyric list, and so no lyric band.
  const int height = second->Height();
  TLyricSymbolList early;
  early.push_back(std::make_unique<TLyricSymbol>(0, QStringLiteral("x")));
  second->AddLyrics(&early);
  EXPECT_EQ(second->Lyrics(), nullptr);
  second->AddLyrics(nullptr);
  second->CalculateHeight(false);
  EXPECT_EQ(second->Height(), height);
}

TEST_F(StaffLyricsTest, SaveALyricReplacesRemovesAppendsAndInserts) {
  // No lyrics yet: an empty text changes nothing, a text becomes the only entry.
  TLyricSymbol* empty = AddLyric(Quarter, "");
  staff->SaveALyric(*empty);
  EXPECT_EQ(staff->Lyrics(), nullptr);
  TLyricSymbol* first = AddLyric(Quarter, "one");
  staff->SaveALyric(*first);
  EXPECT_EQ(ShownTimes(), (std::vector<int>{Quarter}));
  EXPECT_EQ(staff->LeftMargin() + first->X() + first->Width(), 30 + 47 - 3);  // placed

  // Appending after the last.
  TLyricSymbol* later = AddLyric(Measure + Quarter, "three");
  staff->SaveALyric(*later);
  EXPECT_EQ(ShownTimes(), (std::vector<int>{Quarter, Measure + Quarter}));
  // Inserting before a later one.
  TLyricSymbol* between = AddLyric(Measure, "two");
  staff->SaveALyric(*between);
  TLyricSymbol* before = AddLyric(0, "zero");
  staff->SaveALyric(*before);
  EXPECT_EQ(ShownTimes(), (std::vector<int>{0, Quarter, Measure, Measure + Quarter}));
  EXPECT_EQ((*staff->Lyrics())[2], between);

  // Replacing: the shown entry takes the text and stays the object it was.
  TLyricSymbol* edit = AddLyric(Measure, "TWO");
  staff->SaveALyric(*edit);
  EXPECT_EQ((*staff->Lyrics())[2], between);
  EXPECT_EQ(between->Text(), QStringLiteral("TWO"));
  EXPECT_EQ(between->Width(), edit->Width());
  EXPECT_EQ(between->X(), edit->X());
  // The entry itself, edited in place.
  first->SetText(QStringLiteral("uno"));
  staff->SaveALyric(*first);
  EXPECT_EQ(ShownTimes(), (std::vector<int>{0, Quarter, Measure, Measure + Quarter}));

  // Removing with an empty text: out of the list, not freed.
  first->SetText(QString());
  staff->SaveALyric(*first);
  EXPECT_EQ(ShownTimes(), (std::vector<int>{0, Measure, Measure + Quarter}));
  EXPECT_EQ(first->StartTime(), Quarter);
  // An empty text where nothing is shown changes nothing.
  staff->SaveALyric(*AddLyric(Measure + 2 * Quarter, ""));
  EXPECT_EQ(ShownTimes(), (std::vector<int>{0, Measure, Measure + Quarter}));

  // Outside the staff's time range: ignored.
  staff->SaveALyric(*AddLyric(3 * Measure, "next staff"));
  staff->SaveALyric(*AddLyric(-5, "before"));
  EXPECT_EQ(ShownTimes(), (std::vector<int>{0, Measure, Measure + Quarter}));
}

TEST_F(StaffLyricsTest, PointsMapToTheTimeAndIndexOfTheSymbolUnderThem) {
  struct Case {
    int x;
    int time, index;  // index 99: left unchanged
  };
  // Symbol right edges: 42, 62, 77, 87, 117, 132, 142.
  const Case cases[] = {{0, -1, 0},
                        {30, -1, 0},
                        {42, -1, 0},
                        {43, 0, 1},
                        {62, 0, 1},
                        {63, Quarter, 2},
                        {80, Measure, 3},
                        {88, Measure, 4},
                        {120, Measure + Quarter, 5},
                        {142, 2 * Measure, 6},
                        {143, 2 * Measure, 99},
                        {5000, 2 * Measure, 99}};
  for (const Case& c : cases) {
    int index = 99;
    EXPECT_EQ(staff->PulseTimeForPoint(QPoint(c.x, 7), index), c.time) << c.x;
    EXPECT_EQ(index, c.index) << c.x;
    EXPECT_EQ(staff->PulseTimeForPoint(QPoint(c.x, 500)), c.time) << c.x;  // only x counts
  }
  // Without the time signature a point in the header gives the first symbol's time.
  const auto fromBlank = MakeStaff(0, 1, 1);
  EXPECT_EQ(fromBlank->PulseTimeForPoint(QPoint(3, 3)), 0);
  const auto fromBar = MakeStaff(0, 1, 6);
  EXPECT_EQ(fromBar->PulseTimeForPoint(QPoint(3, 3)), 2 * Measure);
  // An empty staff gives its start time.
  EXPECT_EQ(MakeStaff(0, 1, 3, 2)->PulseTimeForPoint(QPoint(40, 3)), 0);

  const int expectedX[] = {30, 42, 62, 77, 87, 117, 132};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(staff->GetSymbolPosX(i), expectedX[i]) << i;
  EXPECT_EQ(staff->GetSymbolPosX(7), -1);
  EXPECT_EQ(staff->GetSymbolPosX(-1), -1);
}

TEST_F(StaffLyricsTest, DrawALyricClearsTheBandUnderItsSymbolOnly) {
  TLyricSymbol* a = AddLyric(Quarter, "aa");
  TLyricSymbol* b = AddLyric(Measure + Quarter, "bb");
  staff->AddLyrics(&lyrics);
  constexpr double Zoom = 2;
  const int y = staff->LyricLineY();
  const auto bandInk = [&](const QImage& image, int symbol) {
    const int x0 = staff->GetSymbolPosX(symbol);
    return InkBounds(image.copy(int(x0 * Zoom), int(y * Zoom),
                                int(symbols[size_t(symbol)]->Width() * Zoom), int(12 * Zoom)),
                     Zoom);
  };
  const QRectF all(0, 0, staff->Width(), staff->Height());
  QImage image = Render(staff->Width(), staff->Height(), Zoom,
                        [&](TGraphics& g, TPen& pen) { staff->Draw(g, all, pen); });
  ASSERT_FALSE(bandInk(image, 2).isEmpty());
  ASSERT_FALSE(bandInk(image, 5).isEmpty());
  a->SetText(QString());
  {
    QPainter painter(&image);
    TGraphics g(painter);
    g.ScaleTransform(Zoom, Zoom);
    TPen pen;
    staff->DrawALyric(g, pen, 2, *a);
    staff->DrawALyric(g, pen, 99, *b);  // no such symbol: nothing
  }
  EXPECT_TRUE(bandInk(image, 2).isEmpty());
  EXPECT_FALSE(bandInk(image, 5).isEmpty());
}

TEST_F(StaffTest, OnlySymbolsNearTheClipAreDrawn) {
  std::vector<TProbeSymbol*> probes;
  for (int i = 0; i < 20; ++i) probes.push_back(Add<TProbeSymbol>(i * Quarter, 100));
  const auto staff = MakeStaff();
  ASSERT_EQ(staff->Width(), 30 + 2000);
  // Symbol i spans 30 + 100 i .. 130 + 100 i; the clip 1000..1100 widened by 50 reaches
  // symbols 9 (930..1030) to 11 (1130..1230).
  Render(200, 100, 1,
         [&](TGraphics& g, TPen& pen) { staff->Draw(g, QRectF(1000, 0, 100, 100), pen); });
  for (int i = 0; i < 20; ++i) EXPECT_EQ(probes[size_t(i)]->draws, i >= 9 && i <= 11 ? 1 : 0) << i;
}

TEST_F(StaffTest, ADrawingErrorIsShownOnceAfterThePainting) {
  Add<TRestSymbol>(0, TNoteDuration::Quarter);
  Add<TProbeSymbol>(Quarter, 20, true);
  const auto staff = MakeStaff();
  for (int pass = 0; pass < 3; ++pass) {
    Render(staff->Width(), staff->Height(), 2, [&](TGraphics& g, TPen& pen) {
      const QTransform before = g.Painter().worldTransform();
      staff->Draw(g, QRectF(0, 0, staff->Width(), staff->Height()), pen);
      EXPECT_EQ(g.Painter().worldTransform(), before);
    });
  }
  EXPECT_TRUE(dialogs.messages.isEmpty());  // nothing from inside the painting
  ASSERT_TRUE(test_support::SpinUntil([&] { return !dialogs.messages.isEmpty(); }));
  test_support::SpinFor(50);
  EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Error drawing staff")});
}

}  // namespace
}  // namespace clefwarden
