#include "viewer/symbols/Staff.h"

#include <QFontMetricsF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <exception>

#include "viewer/notation/TimeSignature.h"
#include "viewer/symbols/BarSymbol.h"
#include "viewer/symbols/ChordSymbol.h"
#include "viewer/symbols/DrawingErrors.h"

namespace clefwarden {

namespace {

// Room below the staff for one line of lyrics.
constexpr int LyricBand = 12;
// Symbols this far outside the clip are still drawn: their ink may reach into it.
constexpr int ClipSlack = 50;

bool IsBar(const TMusicSymbol* symbol) {
  return dynamic_cast<const TBarSymbol*>(symbol) != nullptr;
}

}  // namespace

TStaff::TStaff(const TSymbolList& symbols, int startingMeasureNumber, int fromIndex, int toIndex,
               const TKeySignature& key, const TMidiOptions& options, int tracknum,
               int totaltracks) {
  const int from = std::max(fromIndex, 0);
  const int to = std::min(toIndex, int(symbols.size()) - 1);
  for (int i = from; i <= to; ++i) {
    Fsymbols.push_back(symbols[size_t(i)].get());
    if (IsBar(Fsymbols.back())) ++Fmeasures;
  }

  keysigWidth = TClefSymbol(TClef::Treble, 0, false).MinWidth();
  for (const TAccidSymbol* sign : key.GetSymbols(TClef::Treble)) keysigWidth += sign->MinWidth();
  keysigWidth += LM + 5;

  Ftracknum = tracknum;
  Ftotaltracks = totaltracks;
  FstartMeasureNumber = startingMeasureNumber;
  FmeasureLength = options.time != nullptr ? options.time->Measure() : 0;
  FshowMeasures = options.showMeasures && tracknum == 0;

  Fclef = TClef::Treble;
  for (const TMusicSymbol* symbol : Fsymbols) {
    if (const auto* chord = dynamic_cast<const TChordSymbol*>(symbol)) {
      Fclef = chord->Clef_();
      break;
    }
  }
  Fclefsym = std::make_unique<TClefSymbol>(Fclef, 0, false);
  Fkeys = key.GetSymbols(Fclef);

  if (options.scrollVert) {
    Fwidth = PW;
  } else {
    Fwidth = keysigWidth;
    for (const TMusicSymbol* symbol : Fsymbols) Fwidth += symbol->Width();
  }

  CalculateHeight(options.isLyricsEditing);
  SetStartAndEndTime();
  Justify();
}

void TStaff::SetStartAndEndTime() {
  Fstarttime = 0;
  Fendtime = 0;
  if (Fsymbols.empty()) return;
  Fstarttime = Fsymbols[0]->StartTime();
  // A staff that begins with the bar of a measure starts where the measure's music does.
  if (Fsymbols.size() >= 2 && IsBar(Fsymbols[0]) && !IsBar(Fsymbols[1]) &&
      Fsymbols[1]->StartTime() > Fsymbols[0]->StartTime())
    Fstarttime = Fsymbols[1]->StartTime();
  for (const TMusicSymbol* symbol : Fsymbols) {
    Fendtime = std::max(Fendtime, symbol->StartTime());
    if (const auto* chord = dynamic_cast<const TChordSymbol*>(symbol))
      Fendtime = std::max(Fendtime, chord->EndTime());
  }
}

// Spreads the free width of a full-width staff over the groups of symbols that start together;
// each group's first symbol takes its share.
void TStaff::Justify() {
  if (Fwidth != PW || Fsymbols.empty()) return;
  int total = keysigWidth;
  int groups = 0;
  for (size_t i = 0; i < Fsymbols.size(); ++i) {
    total += Fsymbols[i]->Width();
    if (i == 0 || Fsymbols[i]->StartTime() != Fsymbols[i - 1]->StartTime()) ++groups;
  }
  const int extra = std::min((PW - total - 1) / groups, 2 * CommonVars().Note_Height());
  for (size_t i = 0; i < Fsymbols.size(); ++i) {
    if (i == 0 || Fsymbols[i]->StartTime() != Fsymbols[i - 1]->StartTime())
      Fsymbols[i]->SetWidth(Fsymbols[i]->Width() + extra);
  }
}

void TStaff::CalculateHeight(bool editingLyrics) {
  const int NH = CommonVars().Note_Height();
  int above = std::max(0, Fclefsym->AboveStaff());
  int below = std::max(0, Fclefsym->BelowStaff());
  for (const TMusicSymbol* symbol : Fsymbols) {
    above = std::max(above, symbol->AboveStaff());
    below = std::max(below, symbol->BelowStaff());
  }
  if (FshowMeasures) above = std::max(above, 3 * NH);  // room for the measure numbers
  Fytop = above + NH;
  Fheight = Fytop + 5 * NH + below;
  if (Flyrics || editingLyrics) Fheight += LyricBand;
  if (Ftracknum == Ftotaltracks - 1) Fheight += 3 * NH;  // space between rows
}

int TStaff::LyricLineY() const {
  int y = Fheight - LyricBand;
  if (Ftracknum == Ftotaltracks - 1) y -= 3 * CommonVars().Note_Height();
  return y;
}

// The lyric ends 3 pixels before the right edge of the symbol standing at its time, where
// chords draw their heads; a lyric on a bar goes under the symbol after the bar.
void TStaff::PlaceLyric(TLyricSymbol& lyric, LyricWalk& walk) const {
  while (walk.index < Fsymbols.size() && Fsymbols[walk.index]->StartTime() < lyric.StartTime()) {
    walk.xpos += Fsymbols[walk.index]->Width();
    ++walk.index;
  }
  const size_t i = walk.index;
  if (i >= Fsymbols.size()) {
    lyric.SetX(walk.xpos);
  } else if (IsBar(Fsymbols[i])) {
    if (i + 1 < Fsymbols.size())
      lyric.SetX(walk.xpos + Fsymbols[i]->Width() + Fsymbols[i + 1]->Width() - lyric.Width() - 3);
    else
      lyric.SetX(walk.xpos + Fsymbols[i]->Width());
  } else {
    lyric.SetX(walk.xpos + Fsymbols[i]->Width() - lyric.Width() - 3);
  }
}

void TStaff::AddLyrics(const TLyricSymbolList* tracklyrics) {
  if (tracklyrics == nullptr) return;
  std::vector<TLyricSymbol*> shown;
  LyricWalk walk;
  for (const std::unique_ptr<TLyricSymbol>& lyric : *tracklyrics) {
    if (lyric->StartTime() < Fstarttime) continue;
    if (lyric->StartTime() >= Fendtime) break;
    PlaceLyric(*lyric, walk);
    shown.push_back(lyric.get());
  }
  if (shown.empty())
    Flyrics.reset();
  else
    Flyrics = std::move(shown);
}

void TStaff::SaveALyric(TLyricSymbol& lyric) {
  if (lyric.StartTime() < Fstarttime || lyric.StartTime() >= Fendtime) return;
  LyricWalk walk;
  PlaceLyric(lyric, walk);
  const bool hasText = !lyric.Text().isEmpty();
  if (!Flyrics || Flyrics->empty()) {
    if (hasText) Flyrics = std::vector<TLyricSymbol*>{&lyric};
    return;
  }
  std::vector<TLyricSymbol*>& list = *Flyrics;
  for (size_t j = 0; j < list.size(); ++j) {
    TLyricSymbol* entry = list[j];
    if (entry->StartTime() < lyric.StartTime()) {
      if (j + 1 == list.size() && hasText) {
        list.push_back(&lyric);
        return;
      }
    } else if (entry->StartTime() == lyric.StartTime()) {
      if (hasText) {
        if (entry != &lyric) {
          entry->SetText(lyric.Text());
          entry->SetX(lyric.X());  // same text, same place
        }
      } else {
        list.erase(list.begin() + std::ptrdiff_t(j));
      }
      return;
    } else {
      if (hasText) list.insert(list.begin() + std::ptrdiff_t(j), &lyric);
      return;
    }
  }
}

void TStaff::Draw(TGraphics& g, const QRectF& clip, TPen& pen) const {
  const QTransform transform = g.Painter().worldTransform();
  try {
    DrawStaff(g, clip, pen);
  } catch (const std::exception&) {
    g.Painter().setWorldTransform(transform);
    ReportDrawingError(QStringLiteral("Error drawing staff"));
  }
}

void TStaff::DrawStaff(TGraphics& g, const QRectF& clip, TPen& pen) const {
  const TCommonVars& v = CommonVars();
  const int NH = v.Note_Height();
  const int LS = v.Line_Space();

  int x = LM + 5;
  g.TranslateTransform(x, 0);
  Fclefsym->Draw(g, pen, Fytop);
  g.TranslateTransform(-x, 0);
  x += Fclefsym->Width();

  for (const TAccidSymbol* sign : Fkeys) {
    g.TranslateTransform(x, 0);
    sign->Draw(g, pen, Fytop);
    g.TranslateTransform(-x, 0);
    x += sign->Width();
  }

  for (const TMusicSymbol* symbol : Fsymbols) {
    if (x <= clip.right() + ClipSlack && x + symbol->Width() + ClipSlack >= clip.left()) {
      g.TranslateTransform(x, 0);
      symbol->Draw(g, pen, Fytop);
      g.TranslateTransform(-x, 0);
    }
    x += symbol->Width();
  }

  pen.SetWidth(1);
  for (int k = 0; k < 5; ++k) {
    const int y = Fytop - LW + k * (LW + LS);
    g.DrawLine(pen, LM, y, Fwidth - 1, y);
  }
  pen.SetColor(MakeArgb(255, 0, 0, 0));

  // The end lines join the staffs of one row: from the top line of the first shown track down
  // to the bottom line of the last one.
  pen.SetWidth(1);
  const int y1 = Ftracknum == 0 ? Fytop - LW : 0;
  const int y2 = Ftracknum == Ftotaltracks - 1 ? Fytop + 4 * NH : Fheight;
  g.DrawLine(pen, LM, y1, LM, y2);
  g.DrawLine(pen, Fwidth - 1, y1, Fwidth - 1, y2);

  if (FshowMeasures) {
    int n = FstartMeasureNumber;
    int xm = keysigWidth;
    for (const TMusicSymbol* symbol : Fsymbols) {
      if (IsBar(symbol)) {
        g.DrawString(QString::number(n), v.Letter_Font(),
                     QPointF(xm + v.Note_Width() / 2, Fytop - 3 * NH), v.Brushes_Black());
        ++n;
      }
      xm += symbol->Width();
    }
  }

  if (Flyrics) {
    const int y = LyricLineY();
    for (const TLyricSymbol* lyric : *Flyrics)
      g.DrawString(lyric->Text(), v.Letter_Font(), QPointF(keysigWidth + lyric->X(), y),
                   v.Brushes_Black());
  }
}

void TStaff::DrawALyric(TGraphics& g, TPen&, int symbolNumber, const TLyricSymbol& lyric) const {
  if (symbolNumber < 0 || symbolNumber >= int(Fsymbols.size())) return;
  const TCommonVars& v = CommonVars();
  int x = keysigWidth;
  for (int i = 0; i < symbolNumber; ++i) x += Fsymbols[size_t(i)]->Width();
  const int y = LyricLineY();
  const int lineHeight = int(std::nearbyint(QFontMetricsF(v.Letter_Font()).lineSpacing()));
  g.FillRectangle(v.Brushes_White(), x, y, Fsymbols[size_t(symbolNumber)]->Width(), lineHeight);
  if (!lyric.Text().isEmpty())
    g.DrawString(lyric.Text(), v.Letter_Font(), QPointF(keysigWidth + lyric.X(), y),
                 v.Brushes_Black());
}

int TStaff::PulseTimeForPoint(QPoint point) const {
  int symbolNumber = 0;
  return PulseTimeForPoint(point, symbolNumber);
}

int TStaff::PulseTimeForPoint(QPoint point, int& symbolNumber) const {
  int x = keysigWidth;
  int t = Fstarttime;
  for (size_t i = 0; i < Fsymbols.size(); ++i) {
    t = Fsymbols[i]->StartTime();
    if (point.x() <= x + Fsymbols[i]->Width()) {
      symbolNumber = int(i);
      return t;
    }
    x += Fsymbols[i]->Width();
  }
  return t;
}

int TStaff::GetSymbolPosX(int symbolNumber) const {
  if (symbolNumber < 0 || symbolNumber >= int(Fsymbols.size())) return -1;
  int x = keysigWidth;
  for (int i = 0; i < symbolNumber; ++i) x += Fsymbols[size_t(i)]->Width();
  return x;
}

}  // namespace clefwarden
