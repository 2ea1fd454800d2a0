// Every style keeps its texts legible: the text colour of each kind of control against the
// background it is drawn on reaches a contrast of 4.5 : 1 (relative luminance as WCAG defines
// it). The colours come from the style sheets the program ships.
#include <gtest/gtest.h>
#include <QColor>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

// Reads each shipped style sheet as plain text, with no widget involved, and measures the contrast
// of the colours it sets. A sheet becomes a flat list of rules, each text and each background
// colour is looked up there through a chain of selectors, and the two luminances are compared.
// Selectors match only as exact strings, so the chains in the test's table stand in for Qt's own
// cascade, and a selector renamed in a sheet must be renamed there too.
struct Rule {
  QString selector;
  QHash<QString, QString> properties;
};

// The rules of a style sheet, one per selector, in the order they are written.
QList<Rule> ParseSheet(QString sheet) {
  // Comments go first, since a brace, comma or semicolon inside one would be split as syntax. The
  // lazy match ends at the nearest close, which keeps the rules between two comments.
  sheet.remove(QRegularExpression(QStringLiteral(R"(/\*.*?\*/)"),
                                  QRegularExpression::DotMatchesEverythingOption));
  QList<Rule> rules;
  static const QRegularExpression block(QStringLiteral(R"(([^{}]+)\{([^}]*)\})"));
  for (auto m = block.globalMatch(sheet); m.hasNext();) {
    const auto match = m.next();
    QHash<QString, QString> properties;
    for (const QString& declaration : match.captured(2).split(u';')) {
      const qsizetype colon = declaration.indexOf(u':');
      // The empty piece after the last semicolon has no colon and is skipped. Only the first colon
      // splits, so a value may contain more of them.
      if (colon > 0)
        properties.insert(declaration.left(colon).trimmed(), declaration.mid(colon + 1).trimmed());
    }
    // A rule for "QLabel, QCheckBox" becomes two entries with the same properties. Collapsing
    // whitespace lets a descendant selector broken over lines still equal its key in the table.
    for (const QString& selector : match.captured(1).split(u','))
      rules.append({selector.simplified(), properties});
  }
  return rules;
}

// The value the first selector of `chain` that sets `property` gives it (a later rule wins).
QString Lookup(const QList<Rule>& rules, const QStringList& chain, const QString& property) {
  // The chain's order outranks the sheet's: a QPushButton colour beats a QWidget one written
  // further down.
  for (const QString& selector : chain) {
    QString value;
    for (const Rule& r : rules)
      if (r.selector == selector && r.properties.contains(property))
        value = r.properties.value(property);
    if (!value.isEmpty()) return value;
  }
  return {};
}

double Luminance(const QColor& c) {
  // Undoes the sRGB gamma of one channel, given as 0 to 1; alpha plays no part.
  auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The lighter colour goes on top, so the argument order doesn't matter. Black and white give
  // 1.05 / 0.05 = 21, the largest ratio.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(StyleContrast, LuminanceAndContrastFollowTheDefinition) {
  EXPECT_NEAR(Contrast(Qt::black, Qt::white), 21.0, 1e-9);
  // This grey falls just short of the 4.5 limit.
  EXPECT_NEAR(Contrast(QColor("#777777"), Qt::white), 4.48, 0.01);
  EXPECT_NEAR(Contrast(QColor("#3c7fb1"), QColor("#f0f0f0")), 3.79, 0.01);
}

TEST(StyleContrast, TextsOfEveryControlAreLegibleInEveryStyle) {
  // Where each kind of control takes its text colour and its background from.
  const QString panel = QStringLiteral("QWidget#FormMain");
  struct Pair {
    const char* what;
    QStringList text;
    QString textProperty;
    QStringList background;
    QString backgroundProperty;
  };
  const QString color = QStringLiteral("color"), bg = QStringLiteral("background-color");
  const Pair pairs[] = {
      {"buttons", {"QPushButton", "QWidget"}, color, {"QPushButton"}, bg},
      {"pressed buttons",
       {"QPushButton:checked", "QPushButton", "QWidget"},
       color,
       {"QPushButton:checked", "QPushButton"},
       bg},
      {"labels", {"QLabel", "QWidget"}, color, {panel}, bg},
      {"check boxes", {"QCheckBox", "QWidget"}, color, {panel}, bg},
      {"texts on the page", {"QWidget"}, color, {"QScrollArea"}, bg},
      {"combo boxes", {"QComboBox", "QWidget"}, color, {"QComboBox"}, bg},
      {"spin boxes", {"QAbstractSpinBox", "QWidget"}, color, {"QAbstractSpinBox"}, bg},
      {"edits", {"QLineEdit", "QWidget"}, color, {"QLineEdit"}, bg},
      {"text editors", {"QPlainTextEdit", "QWidget"}, color, {"QPlainTextEdit"}, bg},
      {"combo lists", {"QComboBox QAbstractItemView"}, color, {"QComboBox QAbstractItemView"}, bg},
      {"chosen list items",
       {"QComboBox QAbstractItemView"},
       QStringLiteral("selection-color"),
       {"QComboBox QAbstractItemView"},
       QStringLiteral("selection-background-color")},
      {"tooltips", {"QToolTip"}, color, {"QToolTip"}, bg},
  };
  const QStringList styles = {"Default",   "LightGray", "CopperDark",
                              "NightDark", "Turquoise", "Coral"};
  for (const QString& style : styles) {
    SCOPED_TRACE(style.toStdString());
    QFile file(QStringLiteral(ZT_STYLES_DIR "/%1.qss").arg(style));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<Rule> rules = ParseSheet(QString::fromUtf8(file.readAll()));
    for (const Pair& p : pairs) {
      SCOPED_TRACE(p.what);
      const QColor text = QColor::fromString(Lookup(rules, p.text, p.textProperty));
      const QColor back = QColor::fromString(Lookup(rules, p.background, p.backgroundProperty));
      // A property that no selector in the chain sets ends the whole test here, whereas a low
      // contrast below is recorded and the remaining pairs still run.
      ASSERT_TRUE(text.isValid());
      ASSERT_TRUE(back.isValid());
      EXPECT_GE(Contrast(text, back), 4.5)
          << text.name().toStdString() << " on " << back.name().toStdString();
    }
  }
}

}  // namespace
