#pragma once
// One sharp, flat or natural sign before a note. Key signatures and chords create them.
#include <vector>

#include "viewer/symbols/MusicSymbol.h"

namespace clefwarden {

enum class TAccid { None, Sharp, Flat, Natural };
using TAccidAry = std::vector<TAccid>;

class TAccidSymbol : public TMusicSymbol {
 public:
  TAccidSymbol(TAccid accid, TWhiteNote note, TClef clef_);

  TAccid Accid() const { return Faccid; }
  TWhiteNote Note() const { return Fwhitenote; }
  TClef Clef() const { return Fclef; }

  int StartTime() const override { return -1; }
  int MinWidth() const override;
  int Width() const override { return Fwidth; }
  void SetWidth(int Value) override { Fwidth = Value; }
  int AboveStaff() const override;
  int BelowStaff() const override;
  void Draw(TGraphics& g, TPen& pen, int ytop) const override;

 private:
  void DrawSharp(TGraphics& g, TPen& pen, int y) const;
  void DrawFlat(TGraphics& g, TPen& pen, int y) const;
  void DrawNatural(TGraphics& g, TPen& pen, int y) const;

  TAccid Faccid;
  TWhiteNote Fwhitenote;
  TClef Fclef;
  int Fwidth;
};

// The signs of a key, owned by the key signature that hands them out.
using TAccidSymbolAry = std::vector<TAccidSymbol*>;

}  // namespace clefwarden
