#pragma once
// One lyric syllable under a staff. Lyrics are kept in lists of their own beside the staffs,
// one list per track; the staff that shows a lyric sets its X.
//
// Widths and heights are the text's measured size with the letter font at the time the text
// was set, rounded to whole pixels; an empty text measures 0 x 0.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "viewer/symbols/MusicSymbol.h"

namespace clefwarden {

class TLyricSymbol : public TMusicSymbol {
 public:
  TLyricSymbol(int starttime, const QString& text);
  // A lyric from the Windows-1252 bytes of a lyric event.
  static std::unique_ptr<TLyricSymbol> FromBytes(int starttime, const QByteArray& text);

  const QString& Text() const { return Ftext; }
  // Stores the text and measures it again.
  void SetText(const QString& Value);
  // x relative to the first symbol of the staff showing it.
  int X() const { return Fx; }
  void SetX(int Value) { Fx = Value; }
  void SetStartTime(int Value) { Fstarttime = Value; }
  int MinHeight() const;
  int Height() const { return Fheight; }
  void SetHeight(int Value) { Fheight = Value; }

  int StartTime() const override { return Fstarttime; }
  int MinWidth() const override;
  int Width() const override { return Fwidth; }
  void SetWidth(int Value) override { Fwidth = Value; }
  int AboveStaff() const override { return 0; }
  int BelowStaff() const override;
  // Clears its place with white, then writes the text, both at (X, ytop).
  void Draw(TGraphics& g, TPen& pen, int ytop) const override;

 private:
  int Fstarttime;
  int Fwidth = 0;
  int Fheight = 0;
  QString Ftext;
  int Fx = 0;
};

// The lyrics of one track, in time order; the list owns them.
using TLyricSymbolList = std::vector<std::unique_ptr<TLyricSymbol>>;
// One list per track.
using TLyricSymbolAry = std::vector<TLyricSymbolList>;

}  // namespace clefwarden
