// Writes the sheet's symbol images into a folder:
//   zt_symbol_images <folder>
// The images checked in under viewer/sheet/images are this program's output.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "viewer/sheet/images-generator/SymbolArt.h"

// Draws every listed symbol image and saves each as a PNG in the folder named by the single
// argument. Bad usage or a missing folder returns 2; the first image that cannot be drawn or saved
// ends the run with 1, leaving those already written in place.
int main(int argc, char** argv) {
  // Qt reads this variable while QGuiApplication is constructed, so it must be set first; no
  // display is needed then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: zt_symbol_images <output folder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.exists()) {
    std::fprintf(stderr, "no such folder: %s\n", argv[1]);
    return 2;
  }
  using namespace clefwarden::art;
  for (const SymbolImageFile& file : SymbolImageFiles()) {
    const QImage image = DrawSymbolImage(file.resource, DigitFontFile());
    const QString path = folder.filePath(file.fileName);
    if (image.isNull() || !image.save(path, "PNG")) {
      std::fprintf(stderr, "cannot make %s (font %s)\n", qPrintable(path),
                   qPrintable(DigitFontFile()));
      return 1;
    }
    std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
  }
  return 0;
}
