#pragma once
// Draws the sheet's symbol images: the time-signature digits in a Debian text font and the two
// clefs as outlines of our own. The generator program writes them as PNG files; the program
// embeds those files as resources.
#include <QImage>
#include <QString>
#include <vector>

namespace clefwarden::art {

struct SymbolImageFile {
  QString resource;  // "TWO_PNG"
  QString fileName;  // "two.png"
};

// Every image the program embeds, in resource order.
const std::vector<SymbolImageFile>& SymbolImageFiles();

// The digit font: DejaVu Serif Bold from fonts-dejavu-core.
QString DigitFontFile();

// A 30 x 30 image of the number (2, 3, 4, 6, 8, 9 or 12), black on transparent; a null image
// when the font file cannot be read.
QImage DrawNumberImage(int number, const QString& fontFile);
QImage DrawTrebleClef();  // 77 x 202
QImage DrawBassClef();    // 108 x 130

// The image behind a resource name; null when the name is unknown or the font is missing.
QImage DrawSymbolImage(const QString& resource, const QString& fontFile);

}  // namespace clefwarden::art
