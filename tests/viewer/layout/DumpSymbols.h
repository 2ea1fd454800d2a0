#pragma once
// The symbols of `Clefwarden --dump layout` read back per track, and the check that the bars
// add up: every measure holds exactly its length in note values and rests.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace layout_dump {

struct TSymbol {
  std::string kind;  // bar, timesig, rest, chord
  int start = 0;
  int end = 0;        // chords
  std::string value;  // the duration of a rest or of a chord's first note; a signature
  bool tied = false;  // a chord's first note
  std::string beam;   // "first", "member" or empty
  int width = 0;
  std::vector<int> notes;           // a chord's note numbers
  std::vector<std::string> values;  // and their durations
};

// What the dump shows of each track, its staffs one after the other.
using TTrackSymbols = std::map<int, std::vector<TSymbol>>;

inline TTrackSymbols Parse(const QString& dump) {
  TTrackSymbols tracks;
  static const QRegularExpression staffLine(QStringLiteral("^staff \\d+: track (\\d+),"));
  static const QRegularExpression symbolLine(
      QStringLiteral("^  (bar|timesig|rest|chord) (-?\\d+)(?:\\.\\.(\\d+))?: (.*)width (\\d+)$"));
  static const QRegularExpression noteText(
      QStringLiteral("(\\d+) \\S+(?: sharp| flat| natural)? "
                     "([a-z-]+)( tied)?"));
  int track = -1;
  for (const QString& line : dump.split('\n')) {
    if (const auto m = staffLine.match(line); m.hasMatch()) {
      track = m.captured(1).toInt();
      continue;
    }
    const auto m = symbolLine.match(line);
    if (!m.hasMatch() || track < 0) continue;
    TSymbol symbol;
    symbol.kind = m.captured(1).toStdString();
    symbol.start = m.captured(2).toInt();
    symbol.end = m.captured(3).isEmpty() ? symbol.start : m.captured(3).toInt();
    symbol.width = m.captured(5).toInt();
    const QString details = m.captured(4);
    if (symbol.kind == "chord") {
      const QString notes = details.section(';', 0, 0);
      for (const QString& note : notes.split(QStringLiteral(", "))) {
        const auto n = noteText.match(note);
        if (!n.hasMatch()) continue;
        if (symbol.notes.empty()) {
          symbol.value = n.captured(2).toStdString();
          symbol.tied = !n.captured(3).isEmpty();
        }
        symbol.notes.push_back(n.captured(1).toInt());
        symbol.values.push_back(n.captured(2).toStdString());
      }
      if (details.contains(QStringLiteral("beam first"))) symbol.beam = "first";
      if (details.contains(QStringLiteral("beam member"))) symbol.beam = "member";
    } else {
      symbol.value = details.section(',', 0, 0).trimmed().toStdString();
    }
    tracks[track].push_back(symbol);
  }
  return tracks;
}

// The pulses of a note value with `q` pulses to the quarter note.
inline int Pulses(const std::string& value, int q) {
  const std::map<std::string, int> lengths{{"thirty-second", q / 8},
                                           {"sixteenth", q / 4},
                                           {"triplet", q / 3},
                                           {"eighth", q / 2},
                                           {"dotted-eighth", 3 * q / 4},
                                           {"quarter", q},
                                           {"dotted-quarter", 3 * q / 2},
                                           {"half", 2 * q},
                                           {"dotted-half", 3 * q},
                                           {"whole", 4 * q}};
  const auto found = lengths.find(value);
  return found == lengths.end() ? -1000000 : found->second;
}

inline std::vector<int> BarsOf(const std::vector<TSymbol>& symbols) {
  std::vector<int> bars;
  for (const TSymbol& s : symbols)
    if (s.kind == "bar" && (bars.empty() || bars.back() != s.start)) bars.push_back(s.start);
  return bars;
}

// Where a chord's or rest's drawn time ends: at its longest value.
inline int DrawnEnd(const TSymbol& s, int q) {
  int longest = Pulses(s.value, q);
  for (const std::string& value : s.values) longest = std::max(longest, Pulses(value, q));
  return s.start + longest;
}

// Every measure holds its length in note values and rests: the rests fill what the chords
// leave open, one after the other (chords of several voices may overlap), and nothing reaches
// over the bar; a whole rest alone fills its measure, whatever the measure's length.
inline void ExpectMeasuresAddUp(const std::vector<TSymbol>& symbols, int q,
                                const std::string& what) {
  const std::vector<int> bars = BarsOf(symbols);
  for (size_t b = 0; b + 1 < bars.size(); ++b) {
    const int length = bars[b + 1] - bars[b];
    std::vector<const TSymbol*> held;
    for (const TSymbol& s : symbols)
      if (s.start >= bars[b] && s.start < bars[b + 1] && (s.kind == "rest" || s.kind == "chord"))
        held.push_back(&s);
    if (held.size() == 1 && held[0]->kind == "rest" && held[0]->value == "whole" &&
        held[0]->start == bars[b])
      continue;
    int covered = bars[b];
    for (const TSymbol* s : held) {
      if (s->kind == "rest")
        EXPECT_EQ(s->start, covered) << what << ", rest at " << s->start;
      else
        EXPECT_LE(s->start, covered) << what << ", chord at " << s->start;
      covered = std::max(covered, DrawnEnd(*s, q));
      if (s->kind == "chord") EXPECT_LE(s->end, bars[b + 1]) << what << ", chord at " << s->start;
    }
    EXPECT_EQ(covered, bars[b + 1]) << what << ", measure from " << bars[b] << " of " << length;
  }
}

}  // namespace layout_dump
