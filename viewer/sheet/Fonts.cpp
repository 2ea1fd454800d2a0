#include "viewer/sheet/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace clefwarden {

namespace {

// Puts `debian` first among the substitutes of `name`, keeping any others behind it.
void PreferSubstitute(const QString& name, const QString& debian) {
  QStringList list = QFont::substitutes(name);
  if (!list.isEmpty() && list.front() == debian) return;
  list.removeAll(debian);
  list.prepend(debian);
  QFont::removeSubstitutions(name);
  QFont::insertSubstitutions(name, list);
}

}  // namespace

void InstallFontSubstitutes() {
  PreferSubstitute(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"));
  PreferSubstitute(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
  // Metric-compatible with Arial, so the page number keeps its place.
  PreferSubstitute(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

bool FontFamilyPresent(const QString& family) {
  InstallFontSubstitutes();
  if (QFontDatabase::hasFamily(family)) return true;
  const QStringList substitutes = QFont::substitutes(family);
  for (const QString& name : substitutes)
    if (QFontDatabase::hasFamily(name)) return true;
  return false;
}

}  // namespace clefwarden
