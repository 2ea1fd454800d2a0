#pragma once
// Aligning the tracks of a sheet and cutting them into staffs: blanks and extra width so that
// every start time takes the same room in every track, the width of a staff's header, line
// breaking by line width, measures per staff and measure boundaries (hiding empty measures
// when only the lyric interval is shown), and the staff rows that stack the tracks' staffs.
#include <memory>
#include <vector>

#include "viewer/layout/MeterMap.h"
#include "viewer/layout/SymbolWidths.h"
#include "viewer/notation/MidiOptions.h"
#include "viewer/symbols/KeySignature.h"
#include "viewer/symbols/Staff.h"

namespace clefwarden {

// One row of staffs on the sheet. Times in pulses; `top` and `bottom` are unzoomed sheet
// positions, set when the sheet is painted.
struct TstaffVertRange {
  int startTime = 0;
  int endTime = 0;
  int fromStaff = 0;
  int toStaff = 0;
  int top = 0;
  int bottom = 0;
};

// Line width of a vertically scrolling sheet, and of one that scrolls sideways.
inline constexpr int ScrollVertLineWidth = 800;
inline constexpr int ScrollSidewaysLineWidth = 2000000;
// The measure limit when the options set none.
inline constexpr int UnlimitedMeasures = 999;

// Widens every bar by the note width when measure numbers are shown; fills every track with a
// blank at each start time of the table it lacks; gives the first symbol of each start time the
// extra width the table asks for.
void AlignTracks(std::vector<TSymbolList>& tracks, const TSymbolWidths& widths, bool showMeasures);

// x where a staff's first symbol begins: a treble clef, the key's signs, the margins.
int StaffHeaderWidth(const TKeySignature& key);

struct TLineBreaking {
  int maxLineWidth = ScrollVertLineWidth;
  int maxMeasures = UnlimitedMeasures;
  bool lyricsIntervalOnly = false;
  int measureBase = 0;    // pulse time from which measures are counted
  int measureLength = 1;  // pulses
  // When set, measures are those of its time signatures, and the two fields above unused.
  const TMeterMap* meter = nullptr;
};

// The line breaking a sheet uses with these options.
TLineBreaking LineBreakingFor(const TMidiOptions& options, bool scrollVert, int measureBase,
                              int measureLength);

// Cuts one track's list into staffs, in order. A hidden run of empty measures is stood for by
// one whole rest inserted into the list at the head of the staff that follows it.
std::vector<std::unique_ptr<TStaff>> BreakIntoStaffs(TSymbolList& symbols,
                                                     const TLineBreaking& breaking,
                                                     const TKeySignature& key,
                                                     const TMidiOptions& options, int track,
                                                     int totaltracks);

// Staffs of all tracks, row by row (track order within a row), with one record per row. Each
// staff but a track's last ends where the track's next staff starts.
std::vector<std::unique_ptr<TStaff>> MakeStaffRows(std::vector<TSymbolList>& tracks,
                                                   const TLineBreaking& breaking,
                                                   const TKeySignature& key,
                                                   const TMidiOptions& options,
                                                   std::vector<TstaffVertRange>& rows);

}  // namespace clefwarden
