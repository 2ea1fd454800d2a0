#pragma once
// The look of the lyrics: the colour list, the script font and the text colour.
#include <QFont>
#include <QStringList>

class QColor;
class QWidget;

namespace lyrics {

inline constexpr const char* kLyricsFontFamily = "Lucida Calligraphy";

// The named colours in alphabetical order from "aliceblue", each once.
QStringList LyricColorNames();
// The lyrics font at that size (a close script font where the named one is missing).
QFont LyricsFont(int pointSize);
// The widget's text colour, over the window's style sheet.
void SetTextColor(QWidget& widget, const QColor& color);

}  // namespace lyrics
