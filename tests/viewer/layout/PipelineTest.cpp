// The layout pipeline from a file to the symbol lists of its tracks: chords, bars, rests,
// clefs, beams and lyrics, as the sheet builds them.
#include <gtest/gtest.h>

#include "tests/viewer/layout/LayoutFixture.h"

namespace {

using namespace layout_fixtures;
using clefwarden::TMidiOptions;

// One file and the symbol text expected of it. track indexes the sheet's lists after tracks were
// split or hidden, not the chunks of the file, and symbols is in the notation that Token writes.
struct TPipelineCase {
  const char* name;
  Bytes file;
  std::function<void(TMidiOptions&)> adjust;
  size_t track;
  std::string symbols;
};

// A lone track is split over two staffs by default, and starts within 40 ms are joined. At 480
// pulses and 500,000 microseconds a quarter, 40 ms is 480 * 40,000 / 500,000 = 38 pulses, so
// without this the notes at 0 and 1 would become one chord.
void OneStaffNoRounding(TMidiOptions& o) {
  o.twoStaffs = false;
  o.combineInterval = 0;
}

// The first case keeps the default split: its single track has only 72 and 76, which go to the
// upper staff, so list 1 is the empty lower one. The last note starts at 2 * M = 3840, so both
// staffs need three measures and close at 5760.
std::vector<TPipelineCase> PipelineCases() {
  // The clef cases turn on the average note number. With three notes of 40 and one of 60 the track
  // averages 45 and is bass; with 80 in place of 40 it averages 75 and is treble. A measure
  // averaging exactly 60 decides nothing by itself and takes the track's clef.
  return {
      {"track without notes gets bars, closing bar and whole rests",
       FileOf(Q, {{{{0, Q, 72}, {2 * M, Q, 76}}}}),
       {},
       1,
       "time bar@0 rest@0:whole bar@1920 rest@1920:whole bar@3840 rest@3840:whole bar@5760"},
      {"notes of one start make one chord", FileOf(Q, {{{{0, Q, 60}, {0, Q, 64}, {Q, Q, 67}}}}),
       OneStaffNoRounding, 0,
       "time bar@0 chord@0:60+64/quarter chord@480:67/quarter rest@960:half bar@1920"},
      {"notes one pulse apart make two chords", FileOf(Q, {{{{0, Q, 60}, {1, Q, 64}}}}),
       OneStaffNoRounding, 0,
       "time bar@0 chord@0:60/quarter chord@1:64/quarter rest@481:quarter rest@960:half "
       "bar@1920"},
      {"a measure averaging 60 keeps a bass main clef",
       FileOf(Q, {{{{0, Q, 40}, {Q, Q, 40}, {2 * Q, Q, 40}, {M, M, 60}}}}), OneStaffNoRounding, 0,
       "time bar@0 chord@0:40/quarter/bass chord@480:40/quarter/bass chord@960:40/quarter/bass "
       "rest@1440:quarter bar@1920 chord@1920:60/whole/bass bar@3840"},
      {"a measure averaging 60 is treble in a high track",
       FileOf(Q, {{{{0, Q, 80}, {Q, Q, 80}, {2 * Q, Q, 80}, {M, M, 60}}}}), OneStaffNoRounding, 0,
       "time bar@0 chord@0:80/quarter chord@480:80/quarter chord@960:80/quarter "
       "rest@1440:quarter bar@1920 chord@1920:60/whole bar@3840"},
      {"empty measures keep the clef; a change puts a small clef one pulse before its bar",
       FileOf(Q, {{{{M, M, 40}, {3 * M, M, 80}}}}), OneStaffNoRounding, 0,
       "time bar@0 rest@0:whole clef@1919:bass bar@1920 chord@1920:40/whole/bass bar@3840 "
       "rest@3840:whole clef@5759:treble bar@5760 chord@5760:80/whole bar@7680"},
      {"in 4/4 six eighths are beamed as four and two",
       FileOf(Q, {{{{0, Q / 2, 72},
                    {240, 240, 72},
                    {480, 240, 72},
                    {720, 240, 72},
                    {960, 240, 72},
                    {1200, 240, 72}}}}),
       OneStaffNoRounding, 0,
       "time bar@0 chord@0:72/eighth/first chord@240:72/eighth/member "
       "chord@480:72/eighth/member chord@720:72/eighth/member chord@960:72/eighth/first "
       "chord@1200:72/eighth/member rest@1440:quarter bar@1920"},
      {"in 6/8 six eighths are beamed in threes",
       FileOf(Q,
              {{{{0, Q / 2, 72},
                 {240, 240, 72},
                 {480, 240, 72},
                 {720, 240, 72},
                 {960, 240, 72},
                 {1200, 240, 72}}}},
              6, 3),
       OneStaffNoRounding, 0,
       "time bar@0 chord@0:72/eighth/first chord@240:72/eighth/member "
       "chord@480:72/eighth/member chord@720:72/eighth/first chord@960:72/eighth/member "
       "chord@1200:72/eighth/member bar@1440"},
      {"in the lyric interval the first bar stands at the first lyric",
       FileOf(Q, {{{{1000, Q, 60}, {1480, Q, 62}}, {{1000, "la"}, {1480, "li"}}}}),
       [](TMidiOptions& o) {
         OneStaffNoRounding(o);
         // Measures are counted from the first lyric at 1000 and not from 0, so the first one
         // closes at 1000 + 1920 = 2920 and the half rest fills 1960 to 2920.
         o.showLyricsIntervalOnly = true;
       },
       0, "time bar@1000 chord@1000:60/quarter chord@1480:62/quarter rest@1960:half bar@2920"},
      {"5/4 is laid out in measures of five quarters",
       FileOf(Q, {{{{0, M, 67}, {M, Q, 67}, {M + Q, Q, 67}}}}, 5, 2), OneStaffNoRounding, 0,
       "time bar@0 chord@0:67/whole chord@1920:67/quarter bar@2400 chord@2400:67/quarter "
       "rest@2880:quarter rest@3360:quarter rest@3840:half bar@4800"},
      {"a note of five quarters in 5/4 is a whole tied to a quarter",
       FileOf(Q, {{{{0, 5 * Q, 67}}}}, 5, 2), OneStaffNoRounding, 0,
       "time bar@0 chord@0:67/whole/tied chord@1920:67/quarter bar@2400"},
      {"a dotted-quarter gap gets a quarter and an eighth rest, a sixteenth gap a sixteenth",
       FileOf(Q, {{{{0, Q, 60}, {1200, Q, 62}, {1800, 120, 64}}}}), OneStaffNoRounding, 0,
       "time bar@0 chord@0:60/quarter rest@480:quarter rest@960:eighth chord@1200:62/quarter "
       "rest@1680:sixteenth chord@1800:64/sixteenth bar@1920"},
      {"a sixteenth two steps before the next note is drawn as an eighth",
       FileOf(96, {{{{0, 24, 60}, {48, 24, 62}}}}), [](TMidiOptions& o) { o.twoStaffs = false; }, 0,
       "time bar@0 chord@0:60/eighth chord@48:62/sixteenth rest@72:sixteenth rest@96:quarter "
       "rest@192:half bar@384"},
  };
}

// One track of single notes (number, start, length) in a time signature, on one staff.
TPipelineCase Alone(const char* name, std::vector<TNoteRow> notes, uint8_t numerator,
                    uint8_t denominatorPower, const char* symbols) {
  // name is kept as a bare pointer, so it must outlive the case; the callers pass literals.
  // denominatorPower is an exponent, so 6, 3 means 6/8.
  return {name, FileOf(Q, {{std::move(notes)}}, numerator, denominatorPower), OneStaffNoRounding, 0,
          symbols};
}

// Every beat shows its rest; only the halves of a measure of four beats take a rest of two
// beats; an empty beat of a compound time is one dotted rest; an empty measure is one whole
// rest, whatever its time signature.
std::vector<TPipelineCase> RestCases() {
  const int E = Q / 2;
  // In 6/8 a lone eighth at 5 * E = 1200 leaves beat one, 0 to 720, as a dotted quarter and 720 to
  // 1200 as a quarter. In 5/4 the second note stands at 2 * 2400 + 1440 = 6240, the fourth beat of
  // measure three, so the last two beats are not both empty and beat five gets a quarter at 6720,
  // not a half.
  return {
      Alone("4/4: beats 2 to 4 are a quarter and a half", {{0, Q, 60}}, 4, 2,
            "time bar@0 chord@0:60/quarter rest@480:quarter rest@960:half bar@1920"),
      Alone("4/4: beats 1 to 3 are a half and a quarter", {{3 * Q, Q, 60}}, 4, 2,
            "time bar@0 rest@0:half rest@960:quarter chord@1440:60/quarter bar@1920"),
      Alone("4/4: beats 2 and 3 are two quarters, not a half over the middle",
            {{0, Q, 60}, {3 * Q, Q, 62}}, 4, 2,
            "time bar@0 chord@0:60/quarter rest@480:quarter rest@960:quarter "
            "chord@1440:62/quarter bar@1920"),
      Alone("4/4: an eighth's beat is completed first", {{0, E, 60}}, 4, 2,
            "time bar@0 chord@0:60/eighth rest@240:eighth rest@480:quarter rest@960:half "
            "bar@1920"),
      Alone("3/4: every beat its own rest", {{0, Q, 60}, {2 * 3 * Q + 2 * Q, Q, 62}}, 3, 2,
            "time bar@0 chord@0:60/quarter rest@480:quarter rest@960:quarter bar@1440 "
            "rest@1440:whole bar@2880 rest@2880:quarter rest@3360:quarter "
            "chord@3840:62/quarter bar@4320"),
      Alone("6/8: the last two eighths of a beat are two eighths, an empty beat a dotted quarter",
            {{0, E, 60}}, 6, 3,
            "time bar@0 chord@0:60/eighth rest@240:eighth rest@480:eighth "
            "rest@720:dotted-quarter bar@1440"),
      Alone("6/8: the first two eighths of a beat are a quarter", {{5 * E, E, 60}}, 6, 3,
            "time bar@0 rest@0:dotted-quarter rest@720:quarter chord@1200:60/eighth bar@1440"),
      Alone("6/8: an empty measure is a whole rest", {{0, 6 * E, 60}, {12 * E, 6 * E, 62}}, 6, 3,
            "time bar@0 chord@0:60/dotted-half bar@1440 rest@1440:whole bar@2880 "
            "chord@2880:62/dotted-half bar@4320"),
      Alone("5/4: three beats, then two that share a half",
            {{0, Q, 60}, {2 * 5 * Q + 3 * Q, Q, 62}}, 5, 2,
            "time bar@0 chord@0:60/quarter rest@480:quarter rest@960:quarter rest@1440:half "
            "bar@2400 rest@2400:whole bar@4800 rest@4800:quarter rest@5280:quarter "
            "rest@5760:quarter chord@6240:62/quarter rest@6720:quarter bar@7200"),
  };
}

// A note a few pulses over a bar line, less than a thirty-second (60 pulses here), is drawn
// on the bar line instead of leaving a sliver tied to it.
std::vector<TPipelineCase> OffBarCases() {
  // A note from 1917 to 2880 has its start moved to 1920 and is a half of 960. One from 1918 to
  // 3844 is trimmed at both ends to 1920 and 3840. The start at 961 stays, as 960 is a beat and
  // not a bar line. In the last case the tail is 60 pulses, not less than a thirty-second, so it
  // survives, and the rests then climb from 1980 by 60, 120, 240, 480 and 960 to the bar at 3840.
  return {
      Alone("ending 5 pulses past the bar, with no measure for them", {{0, M + 5, 60}}, 4, 2,
            "time bar@0 chord@0:60/whole bar@1920"),
      Alone("starting 3 pulses before the bar", {{M - 3, 2 * Q + 3, 60}}, 4, 2,
            "time bar@0 rest@0:whole bar@1920 chord@1920:60/half rest@2880:half bar@3840"),
      Alone("both, over two bars", {{M - 2, M + 6, 60}}, 4, 2,
            "time bar@0 rest@0:whole bar@1920 chord@1920:60/whole bar@3840"),
      Alone("starting early, it joins the chord on the bar", {{M - 4, Q, 64}, {M, Q, 60}}, 4, 2,
            "time bar@0 rest@0:whole bar@1920 chord@1920:60+64/quarter rest@2400:quarter "
            "rest@2880:half bar@3840"),
      Alone("a half a pulse late, ending a pulse past the bar, is a half", {{2 * Q + 1, 2 * Q, 60}},
            4, 2, "time bar@0 rest@0:half chord@961:60/half bar@1920"),
      Alone("a thirty-second past the bar is kept and tied", {{0, M + Q / 8, 60}}, 4, 2,
            "time bar@0 chord@0:60/whole/tied bar@1920 chord@1920:60/thirty-second "
            "rest@1980:thirty-second rest@2040:sixteenth rest@2160:eighth rest@2400:quarter "
            "rest@2880:half bar@3840"),
  };
}

class Pipeline : public LayoutFixture {
 protected:
  void ExpectCases(const std::vector<TPipelineCase>& cases) {
    for (const TPipelineCase& c : cases) {
      SCOPED_TRACE(c.name);
      // The cases of a list go through one sheet, so each also checks that nothing of the file
      // before it is left in the symbols.
      Build(c.file, c.adjust);
      EXPECT_EQ(SymbolsOf(c.track), c.symbols);
    }
  }
};

TEST_F(Pipeline, BuildsTheSymbolListsTheCasesPredict) {
  ExpectCases(PipelineCases());
}

TEST_F(Pipeline, RestsFollowTheBeatGroupsOfTheTimeSignature) {
  ExpectCases(RestCases());
}

TEST_F(Pipeline, NotesAFewPulsesOffABarLineAreDrawnOnIt) {
  ExpectCases(OffBarCases());
}

TEST_F(Pipeline, TheWorkedExampleGivesTwoStaffsInOneRow) {
  // The default options split the lone track: 60 goes to the lower staff and 62 to 67 to the upper
  // one, which gives two tracks for one in the file.
  Build(FileOf(Q, {{{{0, Q, 60}, {Q, Q, 62}, {2 * Q, Q, 64}, {3 * Q, Q, 65}, {M, Q, 67}}}}));
  ASSERT_EQ(sheet->NumTracks(), 2);
  EXPECT_EQ(sheet->MainKey()->ToString(), "C major, A minor");
  EXPECT_EQ(SymbolsOf(0),
            "time bar@0 rest@0:quarter chord@480:62/quarter chord@960:64/quarter "
            "chord@1440:65/quarter bar@1920 chord@1920:67/quarter rest@2400:quarter "
            "rest@2880:half bar@3840");
  // The lower staff ends with the same measure as the upper one.
  EXPECT_EQ(SymbolsOf(1),
            "time bar@0 chord@0:60/quarter rest@480:quarter rest@960:half bar@1920 "
            "rest@1920:whole bar@3840");
  ASSERT_EQ(sheet->Staffs().size(), 2u);
  ASSERT_EQ(sheet->StaffVertRanges().size(), 1u);
  EXPECT_EQ(sheet->StaffVertRanges()[0].fromStaff, 0);
  EXPECT_EQ(sheet->StaffVertRanges()[0].toStaff, 1);
  // The lower staff's notes average 60, which is not below middle C.
  EXPECT_EQ(sheet->Staffs()[1]->Clef(), clefwarden::TClef::Treble);
  // The notes lie between C4 and G4, under the middle line of a treble staff, so their stems go
  // up. They are all quarters and have stems, so Stem() is read without a null test.
  for (const auto& chords : sheet->Chords())
    for (const clefwarden::TChordSymbol* chord : chords)
      EXPECT_EQ(chord->Stem()->Direction(), clefwarden::StemUp) << chord->StartTime();
  EXPECT_EQ(paints, 1);
}

// x of each symbol of a staff, from its first symbol's left edge.
std::vector<int> SymbolXs(const clefwarden::TStaff& staff) {
  // Returns one entry more than there are symbols: widths of 10 and 20 give 0, 10 and 30. The last
  // entry is the right edge, so back() is valid even for an empty staff.
  std::vector<int> xs;
  int x = 0;
  for (const clefwarden::TMusicSymbol* symbol : staff.Symbols()) {
    xs.push_back(x);
    x += symbol->Width();
  }
  xs.push_back(x);
  return xs;
}

TEST_F(Pipeline, ATieReachesTheHeadItIsTiedToOrRunsOverTheRowsEndIntoTheNextRow) {
  using clefwarden::TChordSymbol;
  // A C from the third beat over the bar line, and an E from beat 4 of the second measure
  // over the next.
  const auto file = FileOf(Q, {{{{2 * Q, 4 * Q, 72}, {7 * Q, 2 * Q, 76}}}});
  // The C runs from 960 to 2880 and is cut at 1920 into two halves; the E runs from 3360 to 4320
  // and is cut at 3840 into two quarters. That makes two ties in either layout.
  for (const int perStaff : {0, 1}) {
    SCOPED_TRACE(perStaff ? "a measure per staff" : "one staff");
    Build(file, [perStaff](TMidiOptions& o) {
      OneStaffNoRounding(o);
      o.numMeasuresPerStaff = perStaff;
    });
    EXPECT_EQ(SymbolsOf(0),
              "time bar@0 rest@0:half chord@960:72/half/tied bar@1920 chord@1920:72/half "
              "rest@2880:quarter chord@3360:76/quarter/tied bar@3840 chord@3840:76/quarter "
              "rest@4320:quarter rest@4800:half bar@5760");
    int ties = 0;
    int continued = 0;
    for (size_t s = 0; s < sheet->Staffs().size(); ++s) {
      const clefwarden::TStaff& staff = *sheet->Staffs()[s];
      const std::vector<int> xs = SymbolXs(staff);
      for (size_t i = 0; i < staff.Symbols().size(); ++i) {
        const auto* chord = dynamic_cast<const TChordSymbol*>(staff.Symbols()[i]);
        if (chord == nullptr || !chord->NoteData().front().tied) continue;
        ++ties;
        const int from = xs[i] + chord->HeadCentreX(0);
        // A staff can be wider than its symbols. xs counts from the first symbol, so the left
        // margin is taken off the staff's width before the two are compared.
        const int end = std::max(xs.back(), staff.Width() - staff.LeftMargin());
        int to = end;
        // The track has one voice, so the first chord to the right must be the partner. Without
        // one, the tie is expected to reach the end of the row.
        for (size_t j = i + 1; j < staff.Symbols().size(); ++j)
          if (const auto* next = dynamic_cast<const TChordSymbol*>(staff.Symbols()[j])) {
            EXPECT_EQ(next->StartTime(), chord->NoteData().front().endtime);
            to = xs[j] + next->HeadCentreX(0);
            break;
          }
        EXPECT_EQ(chord->NoteData().front().tieWidth, to - from) << chord->StartTime();
        EXPECT_GT(to - from, 2 * clefwarden::CommonVars().Note_Width());
        if (!perStaff) continue;
        // With a measure per staff the partner opens the next staff: the tie runs to the end
        // of this one and comes in there from the start of its symbols, bowing the same way.
        EXPECT_EQ(to, end);
        // A tie on the last staff would have no next staff to go on in, so the test must stop
        // before the index below.
        ASSERT_LT(s + 1, sheet->Staffs().size());
        const clefwarden::TStaff& next = *sheet->Staffs()[s + 1];
        const std::vector<int> nextXs = SymbolXs(next);
        const TChordSymbol* partner = nullptr;
        size_t j = 0;
        // ++j still runs after the partner is found, so the loop leaves j one past it; that is why
        // nextXs[j - 1] is read below.
        for (; j < next.Symbols().size() && partner == nullptr; ++j)
          partner = dynamic_cast<const TChordSymbol*>(next.Symbols()[j]);
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(partner->StartTime(), chord->NoteData().front().endtime);
        EXPECT_EQ(partner->NoteData().front().tieInWidth, nextXs[j - 1] + partner->HeadCentreX(0));
        EXPECT_EQ(partner->NoteData().front().tieInSide, chord->TieSide(0));
        ++continued;
      }
    }
    // The counts show that the checks inside the loop were reached, and that ties are carried over
    // only with a measure per staff.
    EXPECT_EQ(ties, 2);
    EXPECT_EQ(continued, perStaff ? 2 : 0);
    // Within one row no note takes a tie from elsewhere.
    if (!perStaff)
      for (const auto& chords : sheet->Chords())
        for (const TChordSymbol* chord : chords)
          EXPECT_EQ(chord->NoteData().front().tieInSide, 0) << chord->StartTime();
  }
}

// combineInterval keeps its default of 40 ms, 38 pulses here, so 490 joins 480 and its text is
// appended. In the expected texts the first lyric keeps its leading space, later ones lose leading
// blanks and line ends, and the space after "ng" stays.
TEST_F(Pipeline, LyricsOfOneTimeAreJoinedAndLaterOnesTrimmed) {
  // The lyric at 490 moves onto the note at 480 with the start times it lies close to.
  Build(FileOf(Q, {{{{0, Q, 60}, {Q, Q, 62}, {2 * Q, Q, 64}},
                    {{0, " Hel"}, {Q, " \tlo"}, {490, "ng "}, {2 * Q, "  end\r\n"}}}}),
        [](TMidiOptions& o) { o.twoStaffs = false; });
  ASSERT_EQ(sheet->Lyrics().size(), 1u);
  ASSERT_TRUE(sheet->Lyrics()[0]);
  std::vector<std::pair<int, QString>> lyrics;
  for (const auto& lyric : *sheet->Lyrics()[0])
    lyrics.emplace_back(lyric->StartTime(), lyric->Text());
  const std::vector<std::pair<int, QString>> expected{{0, " Hel"}, {480, "long "}, {960, "end"}};
  EXPECT_EQ(lyrics, expected);
  // Each staff shows its own track's lyrics.
  ASSERT_NE(sheet->Staffs()[0]->Lyrics(), nullptr);
  EXPECT_EQ(sheet->Staffs()[0]->Lyrics()->size(), 3u);
}

TEST_F(Pipeline, NoShownTrackLeavesTheSheetWithoutStaffs) {
  Build(FileOf(Q, {{{{0, Q, 60}}}}), [](TMidiOptions& o) {
    o.twoStaffs = false;
    o.tracks = {false};
  });
  // Build has already required HasLayout(), so a sheet without staffs still counts as laid out.
  EXPECT_EQ(sheet->NumTracks(), 0);
  EXPECT_TRUE(sheet->Symbols().empty());
  EXPECT_TRUE(sheet->Staffs().empty());
  EXPECT_TRUE(sheet->StaffVertRanges().empty());
  // The text holds a backslash followed by n, two characters, and not line breaks.
  EXPECT_EQ(sheet->ToString(), "MusicNotes staffs=0\\nEnd MusicNotes\\n");
}

TEST_F(Pipeline, AKeyChosenInTheOptionsIsUsedInsteadOfTheGuess) {
  // G major notes would be guessed as one sharp.
  const Bytes gMajor = FileOf(Q, {{{{0, Q, 67}, {Q, Q, 66}, {2 * Q, Q, 71}}}});
  Build(gMajor, [](TMidiOptions& o) { o.twoStaffs = false; });
  // 66 is F sharp, the one note here outside C major; key is still -1, which leaves the choice to
  // the guess.
  EXPECT_EQ(sheet->MainKey()->NumSharps(), 1);
  // This layout runs on the same sheet, so the key guessed before must give way. Sharps are
  // checked as well as flats, since a leftover sharp would otherwise go unseen.
  Build(gMajor, [](TMidiOptions& o) {
    o.twoStaffs = false;
    o.key = 8;  // F major
  });
  EXPECT_EQ(sheet->MainKey()->NumFlats(), 1);
  EXPECT_EQ(sheet->MainKey()->NumSharps(), 0);
}

}  // namespace
