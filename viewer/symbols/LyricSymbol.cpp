#include "viewer/symbols/LyricSymbol.h"

#include <cmath>

#include "platform/core/TextFile.h"

namespace clefwarden {

namespace {

int MeasuredWidth(const QString& text) {
  return text.isEmpty() ? 0 : int(std::nearbyint(CommonVars().MeasureString(text).width()));
}

int MeasuredHeight(const QString& text) {
  return text.isEmpty() ? 0 : int(std::nearbyint(CommonVars().MeasureString(text).height()));
}

}  // namespace

TLyricSymbol::TLyricSymbol(int starttime, const QString& text) : Fstarttime(starttime) {
  SetText(text);
}

std::unique_ptr<TLyricSymbol> TLyricSymbol::FromBytes(int starttime, const QByteArray& text) {
  return std::make_unique<TLyricSymbol>(starttime, platform::DecodeCp1252(text));
}

void TLyricSymbol::SetText(const QString& Value) {
  Ftext = Value;
  Fwidth = MeasuredWidth(Ftext);
  Fheight = MeasuredHeight(Ftext);
}

int TLyricSymbol::MinWidth() const {
  return MeasuredWidth(Ftext);
}

int TLyricSymbol::MinHeight() const {
  return MeasuredHeight(Ftext);
}

int TLyricSymbol::BelowStaff() const {
  if (Ftext.isEmpty()) return 0;
  const int twoNotes = 2 * CommonVars().Note_Height();
  return Fheight > twoNotes ? Fheight : twoNotes;
}

void TLyricSymbol::Draw(TGraphics& g, TPen&, int ytop) const {
  const TCommonVars& v = CommonVars();
  g.FillRectangle(v.Brushes_White(), Fx, ytop, Fwidth, Fheight);
  if (!Ftext.isEmpty()) g.DrawString(Ftext, v.Letter_Font(), QPointF(Fx, ytop), v.Brushes_Black());
}

}  // namespace clefwarden
