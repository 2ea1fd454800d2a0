#pragma once
// The font names the score program asks for and the Debian fonts that stand in for them.
#include <QString>

namespace clefwarden {

// Maps the score program's font names to installed Debian fonts, ahead of any substitute set
// before (idempotent): "Segoe UI" and "Tahoma" to DejaVu Sans, "Arial" to Liberation Sans.
void InstallFontSubstitutes();
// True when the family is installed, or when one of its substitutes is.
bool FontFamilyPresent(const QString& family);

}  // namespace clefwarden
