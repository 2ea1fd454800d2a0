#pragma once
// One line of music of one track on the sheet: the clef and the key's signs at the left, a run
// of consecutive symbols of the track, the five lines, the end lines that join the staffs of
// one row, the measure numbers above (first shown track only) and the track's lyrics of the
// staff's time range below.
//
// A staff works in its own coordinates: x = 0 at its left edge, y = 0 at its top; the sheet
// translates the graphics to the staff's place before drawing. The symbols belong to the
// track's symbol list and the lyrics to the track's lyric list: the staff only refers to them,
// so both lists must outlive it. The clef symbol at the left is the staff's own.
// GUI thread only.
#include <QPoint>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

#include "viewer/notation/MidiOptions.h"
#include "viewer/symbols/ClefSymbol.h"
#include "viewer/symbols/KeySignature.h"
#include "viewer/symbols/LyricSymbol.h"
#include "viewer/symbols/MusicSymbol.h"

namespace clefwarden {

// The symbols of one track, in order; the list owns them.
using TSymbolList = std::vector<std::unique_ptr<TMusicSymbol>>;

class TStaff {
 public:
  // Takes the entries fromIndex..toIndex of `symbols` (none when toIndex < fromIndex; indexes
  // outside the list are left out). `tracknum` is the track's index among the `totaltracks`
  // shown tracks.
  TStaff(const TSymbolList& symbols, int startingMeasureNumber, int fromIndex, int toIndex,
         const TKeySignature& key, const TMidiOptions& options, int tracknum, int totaltracks);
  TStaff(const TStaff&) = delete;
  TStaff& operator=(const TStaff&) = delete;

  const std::vector<TMusicSymbol*>& Symbols() const { return Fsymbols; }
  int Measures() const { return Fmeasures; }
  // The lyrics shown, in time order; null when the staff has none.
  const std::vector<TLyricSymbol*>* Lyrics() const { return Flyrics ? &*Flyrics : nullptr; }
  int Ytop() const { return Fytop; }
  TClef Clef() const { return Fclef; }
  bool ShowMeasures() const { return FshowMeasures; }
  // x where the first symbol begins: the width of the clef and key at the left.
  int LeftMargin() const { return keysigWidth; }
  int Width() const { return Fwidth; }
  int Height() const { return Fheight; }
  int Track() const { return Ftracknum; }
  int StartTime() const { return Fstarttime; }
  int EndTime() const { return Fendtime; }
  void SetEndTime(int value) { Fendtime = value; }
  int StartMeasureNumber() const { return FstartMeasureNumber; }
  int MeasureLength() const { return FmeasureLength; }
  // y of the top of the lyric text line.
  int LyricLineY() const;

  // Recomputes the top position and the height; `editingLyrics` keeps room for lyrics.
  void CalculateHeight(bool editingLyrics);
  // Shows the lyrics of the track (null: none) that fall into the staff's time range.
  void AddLyrics(const TLyricSymbolList* tracklyrics);
  // Enters one edited, new or cleared lyric (an object of the track's lyric list): a text at
  // the time of a shown lyric replaces it, an empty text removes it, a new time is inserted in
  // order. A lyric outside the staff's time range is ignored.
  void SaveALyric(TLyricSymbol& lyric);

  // Draws the whole staff; only symbols within 50 pixels of the clip's horizontal range are
  // drawn. An error leaves the rest of the staff out and is reported after the painting.
  void Draw(TGraphics& g, const QRectF& clip, TPen& pen) const;
  // Repaints the lyric band under one symbol with one lyric.
  void DrawALyric(TGraphics& g, TPen& pen, int symbolNumber, const TLyricSymbol& lyric) const;

  // The start time of the symbol under the point's x; inside the header the first symbol's,
  // beyond the last symbol the last one's.
  int PulseTimeForPoint(QPoint point) const;
  // The same, also giving the symbol's index (left unchanged beyond the last symbol).
  int PulseTimeForPoint(QPoint point, int& symbolNumber) const;
  // x of a symbol's left edge; -1 for an index outside the list.
  int GetSymbolPosX(int symbolNumber) const;

 private:
  // Where the walk over the symbols stands while lyrics are placed in time order.
  struct LyricWalk {
    size_t index = 0;
    int xpos = 0;
  };
  void PlaceLyric(TLyricSymbol& lyric, LyricWalk& walk) const;
  void SetStartAndEndTime();
  void Justify();
  void DrawStaff(TGraphics& g, const QRectF& clip, TPen& pen) const;

  std::vector<TMusicSymbol*> Fsymbols;
  int Fmeasures = 0;
  std::optional<std::vector<TLyricSymbol*>> Flyrics;
  int Fytop = 0;
  std::unique_ptr<TClefSymbol> Fclefsym;
  TClef Fclef = TClef::Treble;
  TAccidSymbolAry Fkeys;
  bool FshowMeasures = false;
  int keysigWidth = 0;
  int Fwidth = 0;
  int Fheight = 0;
  int Ftracknum = 0;
  int Ftotaltracks = 0;
  int Fstarttime = 0;
  int Fendtime = 0;
  int FstartMeasureNumber = 0;
  int FmeasureLength = 0;
};

}  // namespace clefwarden
