/*
 * Holds the one shared set of drawing resources and hands it out through a global pointer. The
 * constructor picks the letter font, sets the small note size and loads the images, and only then
 * publishes the object, so nothing it calls may use CommonVars(). Images come from the program's
 * compiled-in resources; one that fails to load becomes a null image and is reported once.
 */
#include "viewer/sheet/CommonVars.h"

#include <QFontMetricsF>
#include <QSet>
#include <exception>

#include "ui/DialogService.h"
#include "viewer/sheet/Fonts.h"
#include "viewer/symbols/WhiteNote.h"

// Qt's resource initialiser must be called from the global namespace.
static void InitSymbolImageResources() {
  Q_INIT_RESOURCE(symbol_images);
}

namespace clefwarden {

namespace {

TCommonVars* gCommonVars = nullptr;
constexpr uint32_t OpaqueBlack = MakeArgb(255, 0, 0, 0);

struct DigitImage {
  int slot;
  const char* name;
};
constexpr DigitImage DigitImages[] = {{2, "TWO_PNG"},    {3, "THREE_PNG"}, {4, "FOUR_PNG"},
                                      {6, "SIX_PNG"},    {8, "EIGHT_PNG"}, {9, "NINE_PNG"},
                                      {12, "TWELVE_PNG"}};

// Each message once per run, so that a missing image never repeats itself.
void ReportOnce(const QString& text) {
  static QSet<QString> shown;
  if (shown.contains(text)) return;
  // Noted before the message is shown, so that a call made while the dialog is open stays silent.
  shown.insert(text);
  ui::Dialogs().ShowMessage(text);
}

}  // namespace

TCommonVars& CommonVars() {
  Q_ASSERT(gCommonVars != nullptr);
  return *gCommonVars;
}

bool HasCommonVars() {
  return gCommonVars != nullptr;
}

QImage LoadPngResource(const QString& name) {
  static const bool initialised = (InitSymbolImageResources(), true);
  (void)initialised;
  QImage image(QStringLiteral(":/PNG/") + name, "PNG");
  if (image.isNull()) {
    ReportOnce(QStringLiteral("Error loading resource, ") + name);
    return {};
  }
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TCommonVars::TCommonVars()
    : FPenBlue(MakeArgb(155, 100, 100, 250), 1.0),
      FPenRed(MakeArgb(155, 250, 100, 100), 1.0),
      tmpBMP(100, 500, QImage::Format_ARGB32),
      FBrushesWhite(MakeArgb(255, 255, 255, 255)),
      FBrushesBlack(OpaqueBlack) {
  Q_ASSERT(gCommonVars == nullptr);
  InstallFontSubstitutes();
  FLetterFontName = FontFamilyPresent(QStringLiteral("Segoe UI")) ? QStringLiteral("Segoe UI")
                                                                  : QStringLiteral("Tahoma");
  FLetterFontSize = 12;
  FLetterFontStyle = 0;
  FLetterFontAntialiasing = true;
  FLetterFont = MakePixelFont(FLetterFontName, FLetterFontSize, FLetterFontStyle);
  SetNoteSize(false);
  LoadSymbolImages();
  tmpBMP.fill(Qt::white);
  gCommonVars = this;
}

TCommonVars::~TCommonVars() {
  ReleaseSymbolImages();
  if (gCommonVars == this) gCommonVars = nullptr;
}

// Five lines with four spaces between them make the staff height: 4 * 5 + 5 * 1 = 25 for small
// notes, 4 * 7 + 5 * 1 = 33 for large ones. The note width is rounded down: 15 / 2 gives 7 and 21
// / 2 gives 10.
void TCommonVars::SetNoteSize(bool largenotes) {
  FLineSpace = largenotes ? 7 : 5;
  FStaffHeight = 4 * FLineSpace + 5 * LW;
  FNoteHeight = FLineSpace + LW;
  FNoteWidth = 3 * FLineSpace / 2;
}

void TCommonVars::SetColors(const std::vector<uint32_t>& newcolors) {
  if (newcolors.size() >= 12)
    FNoteColors.assign(newcolors.begin(), newcolors.begin() + 12);
  else
    FNoteColors.assign(12, OpaqueBlack);
}

uint32_t TCommonVars::NoteColor(int number) const {
  if (FNoteColors.size() < 12) return OpaqueBlack;
  // The index is not checked here, so NumberToNotescale has to stay within 0 to 11.
  return FNoteColors[NumberToNotescale(number)];
}

void TCommonVars::SetLettersFont(const QString& Font_Name, int Font_Size, int Font_Style,
                                 bool bAntialiasing) {
  if (Font_Name != FLetterFontName || Font_Size != FLetterFontSize ||
      Font_Style != FLetterFontStyle) {
    FLetterFontName = Font_Name;
    FLetterFontStyle = Font_Style;
    // The size is held to 9 to 13, so 20 is stored as 13. The comparison above uses the size as
    // asked for, so asking for 20 again builds the same font once more.
    FLetterFontSize = Font_Size < 9 ? 9 : (Font_Size > 13 ? 13 : Font_Size);
    FLetterFontAntialiasing = bAntialiasing;
    FLetterFont = MakePixelFont(FLetterFontName, FLetterFontSize, FLetterFontStyle);
  } else {
    FLetterFontAntialiasing = bAntialiasing;
  }
}

void TCommonVars::LoadSymbolImages() {
  try {
    // An empty list means not loaded yet or released. A digit that failed to load stays null until
    // the next release, while a missing clef is tried again on each call.
    if (FSymbolImages.empty()) {
      FSymbolImages.assign(13, QImage());
      for (const DigitImage& digit : DigitImages)
        FSymbolImages[digit.slot] = LoadPngResource(QString::fromLatin1(digit.name));
    }
    if (FimgTreble.isNull()) FimgTreble = LoadPngResource(QStringLiteral("TREBLE_PNG"));
    if (FimgBass.isNull()) FimgBass = LoadPngResource(QStringLiteral("BASS_PNG"));
  } catch (const std::exception&) {
    ReportOnce(QStringLiteral("Error loading Symbol Images"));
  }
}

void TCommonVars::ReleaseSymbolImages() {
  FSymbolImages.clear();
  FimgTreble = QImage();
  FimgBass = QImage();
}

QRectF TCommonVars::MeasureString(const QString& LyricsText) const {
  if (LyricsText.isEmpty()) return {};
  // Has to match DrawString, which starts the text one margin in: at 12 pixels each margin is 2,
  // so the width is the advance plus 4.
  const QFontMetricsF metrics(FLetterFont, &tmpBMP);
  const qreal margin = TextMargin(FLetterFont);
  return QRectF(0, 0, metrics.horizontalAdvance(LyricsText) + 2 * margin, metrics.lineSpacing());
}

}  // namespace clefwarden
