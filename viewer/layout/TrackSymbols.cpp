#include "viewer/layout/TrackSymbols.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/core/TextFile.h"
#include "viewer/symbols/BarSymbol.h"
#include "viewer/symbols/ClefSymbol.h"
#include "viewer/symbols/TimeSigSymbol.h"

namespace clefwarden {

namespace {

template <class T>
bool Is(const TMusicSymbol* symbol) {
  return dynamic_cast<const T*>(symbol) != nullptr;
}

// The lyric text of an event: its bytes in Windows-1252.
QString EventText(const TMidiEvent& event) {
  const size_t length = std::min(event.Value.size(), size_t(std::max(event.Metalength, 0)));
  return platform::DecodeCp1252(
      QByteArray(reinterpret_cast<const char*>(event.Value.data()), qsizetype(length)));
}

// Without the characters of code 32 and below at either end.
QString TrimControls(const QString& text) {
  qsizetype from = 0;
  qsizetype to = text.size();
  while (from < to && text[from].unicode() <= 32) ++from;
  while (to > from && text[to - 1].unicode() <= 32) --to;
  return text.mid(from, to - from);
}

}  // namespace

std::vector<int> NoteNumbersOf(const std::vector<TMidiTrack>& tracks) {
  std::vector<int> numbers;
  for (const TMidiTrack& track : tracks)
    for (const TMidiNote& note : track.Notes()) numbers.push_back(note.NoteNumber);
  return numbers;
}

namespace {

// The lengths one note part is drawn in: itself when a note value stands for it closely and
// reaches past the measure by less than a thirty-second; otherwise the longest values that
// fit, one after another.
std::vector<int> NoteValues(int length, int room, const TTimeSignature& time) {
  const int q = time.Quarter();
  const int drawn = time.DurationToTime(time.GetNoteDuration(length));
  if (q < 8 || (std::abs(drawn - length) <= q / 4 && drawn - room < q / 8)) return {length};
  using D = TNoteDuration;
  static constexpr D values[] = {D::Whole,         D::DottedHalf, D::Half,
                                 D::DottedQuarter, D::Quarter,    D::DottedEighth,
                                 D::Eighth,        D::Sixteenth,  D::ThirtySecond};
  std::vector<int> lengths;
  int left = length;
  while (left > 0) {
    int value = 0;
    for (const D d : values) {
      const int t = time.DurationToTime(d);
      if (t > 0 && t <= left) {
        value = t;
        break;
      }
    }
    // What is left after it, shorter than any value, stays with it.
    if (value == 0 || left - value < q / 8) {
      lengths.push_back(left);
      break;
    }
    lengths.push_back(value);
    left -= value;
  }
  return lengths;
}

// A note crossing this many bars keeps the rest of its length in its last part.
constexpr int MaxNoteParts = 256;

// Where a note is drawn, so that cutting it at a bar line leaves no piece shorter than a
// thirty-second: a note that reaches past a bar line by less ends at it, and one that starts
// less before a bar line starts on it. A short note with both pieces that short goes into the
// measure that holds more of it.
std::pair<int, int> DrawnSpan(const TMidiNote& note, const TMeterMap& meter) {
  int start = note.StartTime;
  int end = note.EndTime;
  const int shortest = meter.TimeAt(start).Quarter() / 8;
  const int firstBar = meter.MeasureEnd(start);
  if (shortest <= 0 || end <= firstBar) return {start, end};
  const int lastBar = meter.MeasureStart(end);
  const int before = firstBar - start;
  const int after = end - lastBar;
  const bool shortBefore = before < shortest;
  const bool shortAfter = after > 0 && after < shortest;
  if (shortBefore && shortAfter && firstBar == lastBar)
    return before >= after ? std::pair{start, firstBar} : std::pair{firstBar, end};
  if (shortAfter) end = lastBar;
  if (shortBefore) start = firstBar;
  return {start, end};
}

}  // namespace

std::vector<TNotePart> SplitNotes(const std::vector<TMidiNote>& notes, const TMeterMap& meter) {
  std::vector<TNotePart> parts;
  parts.reserve(notes.size());
  for (const TMidiNote& note : notes) {
    if (note.EndTime <= note.StartTime) {
      parts.push_back({note, false});
      continue;
    }
    auto [start, drawnEnd] = DrawnSpan(note, meter);
    int count = 0;
    while (start < drawnEnd) {
      const int barEnd = meter.MeasureEnd(start);
      int end = std::min(drawnEnd, barEnd);
      if (++count >= MaxNoteParts || end <= start) end = drawnEnd;
      for (const int length : NoteValues(end - start, barEnd - start, meter.TimeAt(start))) {
        TMidiNote part = note;
        part.StartTime = start;
        part.EndTime = start + length;
        part.Duration = length;
        start = part.EndTime;
        parts.push_back({part, start < drawnEnd});
      }
    }
  }
  std::stable_sort(parts.begin(), parts.end(), [](const TNotePart& a, const TNotePart& b) {
    return CompareNotes(a.note, b.note) < 0;
  });
  return parts;
}

TChordList MakeChords(const std::vector<TNotePart>& parts, TKeySignature& key,
                      const TMeterMap& meter, const TClefMeasures& clefs, int showNoteLetters) {
  TChordList chords;
  std::vector<TMidiNote> run;
  for (size_t i = 0; i < parts.size(); ++i) {
    run.push_back(parts[i].note);
    if (i + 1 < parts.size() && parts[i + 1].note.StartTime == parts[i].note.StartTime) continue;
    const int start = run.front().StartTime;
    auto chord = std::make_unique<TChordSymbol>(run, key, meter.TimeAt(start), clefs.GetClef(start),
                                                showNoteLetters, meter.MeasureIndex(start));
    for (size_t k = i + 1 - run.size(); k <= i; ++k)
      if (parts[k].tied) chord->SetTied(parts[k].note.NoteNumber);
    chords.push_back(std::move(chord));
    run.clear();
  }
  return chords;
}

TSymbolList AddMeasureBars(TChordList chords, const TMeterMap& meter, int lastStart) {
  const std::vector<TMeterSpan>& spans = meter.Spans();
  TSymbolList list;
  list.reserve(chords.size() * 2 + 2);
  list.push_back(std::make_unique<TTimeSigSymbol>(spans.front().time.Numerator(),
                                                  spans.front().time.Denominator()));
  size_t nextSpan = 1;
  int bar = spans.front().start;
  bool more = true;  // another bar can follow
  auto appendBar = [&] {
    list.push_back(std::make_unique<TBarSymbol>(bar));
    for (; nextSpan < spans.size() && spans[nextSpan].start <= bar; ++nextSpan) {
      const TTimeSignature& time = spans[nextSpan].time;
      const TTimeSignature& before = spans[nextSpan - 1].time;
      if (spans[nextSpan].start == bar &&
          (time.Numerator() != before.Numerator() || time.Denominator() != before.Denominator()))
        list.push_back(std::make_unique<TTimeSigSymbol>(time.Numerator(), time.Denominator(), bar));
    }
    const int next = meter.MeasureEnd(bar);
    more = next > bar;
    bar = next;
  };
  for (auto& chord : chords) {
    while (more && chord->StartTime() >= bar) appendBar();
    list.push_back(std::move(chord));
  }
  // The measure that holds the last start is closed in every track, whether or not this one
  // has a note in it, so that all tracks end with the same measure.
  while (more && bar <= lastStart) appendBar();
  list.push_back(std::make_unique<TBarSymbol>(bar));
  return list;
}

TSymbolList AddClefChanges(TSymbolList symbols, const TClefMeasures& clefs) {
  TSymbolList list;
  list.reserve(symbols.size() + 8);
  TClef previous = clefs.GetClef(0);
  for (auto& symbol : symbols) {
    if (Is<TBarSymbol>(symbol.get())) {
      const TClef clef = clefs.GetClef(symbol->StartTime());
      if (clef != previous)
        list.push_back(std::make_unique<TClefSymbol>(clef, symbol->StartTime() - 1, true));
      previous = clef;
    }
    list.push_back(std::move(symbol));
  }
  return list;
}

TTrackLyrics CollectLyrics(const std::vector<TMidiTrack>& tracks) {
  TTrackLyrics lyrics(tracks.size());
  for (size_t t = 0; t < tracks.size(); ++t) {
    const auto& events = tracks[t].Lyrics();
    if (!events) continue;
    auto list = std::make_unique<TLyricSymbolList>();
    for (const TMidiEvent& event : *events) {
      const QString text = EventText(event);
      if (list->empty()) {
        list->push_back(std::make_unique<TLyricSymbol>(event.StartTime, text));
      } else if (list->back()->StartTime() == event.StartTime) {
        list->back()->SetText(list->back()->Text() + text);
      } else {
        list->push_back(std::make_unique<TLyricSymbol>(event.StartTime, TrimControls(text)));
      }
    }
    lyrics[t] = std::move(list);
  }
  return lyrics;
}

std::optional<TChordRun> FindChordRun(const TSymbolList& symbols, size_t from, int n) {
  const int64_t count = int64_t(symbols.size());
  int64_t i = int64_t(from);
  for (;;) {
    TChordRun run;
    auto chordAt = [&](int64_t k) { return dynamic_cast<TChordSymbol*>(symbols[size_t(k)].get()); };
    while (i < count - n && !(chordAt(i) != nullptr && chordAt(i)->Stem() != nullptr)) ++i;
    if (i >= count - n) return std::nullopt;
    run.first = size_t(i);
    run.chords.push_back(chordAt(i));
    bool restart = false;
    for (int k = 1; k < n; ++k) {
      ++i;
      const int r = n - 1 - k;
      while (i < count - r && Is<TBlankSymbol>(symbols[size_t(i)].get())) {
        run.spacing += symbols[size_t(i)]->Width();
        ++i;
      }
      if (i >= count - r) return std::nullopt;
      TChordSymbol* chord = chordAt(i);
      if (chord == nullptr) {
        restart = true;
        break;
      }
      run.chords.push_back(chord);
      run.spacing += chord->Width();
    }
    if (restart) continue;
    run.last = size_t(i);
    return run;
  }
}

void MakeBeams(std::vector<TSymbolList>& tracks, const TMeterMap& meter) {
  struct TPass {
    int chords;
    bool startQuarter;
  };
  // A run of 6 is beamed only where the time signature allows it (3/4, 6/4).
  static constexpr TPass passes[] = {{6, true}, {3, true}, {4, true}, {2, true}, {2, false}};
  for (const TPass& pass : passes) {
    for (const TSymbolList& symbols : tracks) {
      size_t i = 0;
      while (const std::optional<TChordRun> run = FindChordRun(symbols, i, pass.chords)) {
        const int start = run->chords.front()->StartTime();
        if (TChordSymbol::CanCreateBeam(run->chords, meter.TimeAt(start), pass.startQuarter,
                                        meter.MeasureStart(start), meter.MeasureEnd(start))) {
          TChordSymbol::CreateBeam(run->chords, run->spacing);
          i = run->last + 1;
        } else {
          i = run->first + 1;
        }
      }
    }
  }
}

namespace {

// x of each symbol of a staff from its first symbol's left edge, and the end of the last.
std::vector<int> SymbolXs(const TStaff& staff) {
  const std::vector<TMusicSymbol*>& symbols = staff.Symbols();
  std::vector<int> x(symbols.size() + 1, 0);
  for (size_t i = 0; i < symbols.size(); ++i) x[i + 1] = x[i] + symbols[i]->Width();
  return x;
}

// The chord of `staff` from index `from` on that starts at `time`, and the index of the note
// `number` in it; none when the staff has none there.
std::optional<std::pair<size_t, size_t>> PartnerOf(const TStaff& staff, size_t from, int time,
                                                   int number) {
  const std::vector<TMusicSymbol*>& symbols = staff.Symbols();
  for (size_t j = from; j < symbols.size() && symbols[j]->StartTime() <= time; ++j) {
    const auto* next = dynamic_cast<const TChordSymbol*>(symbols[j]);
    if (next == nullptr || next->StartTime() != time) continue;
    for (size_t k = 0; k < next->NoteData().size(); ++k)
      if (next->NoteData()[k].number == number) return std::pair{j, k};
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

void MakeTies(const std::vector<std::unique_ptr<TStaff>>& staffs) {
  for (size_t s = 0; s < staffs.size(); ++s) {
    const TStaff& staff = *staffs[s];
    const std::vector<TMusicSymbol*>& symbols = staff.Symbols();
    const std::vector<int> x = SymbolXs(staff);
    // The same track's staff in the next row, where a tie over this row's end goes on.
    const TStaff* following = nullptr;
    for (size_t n = s + 1; n < staffs.size() && following == nullptr; ++n)
      if (staffs[n]->Track() == staff.Track()) following = staffs[n].get();
    for (size_t i = 0; i < symbols.size(); ++i) {
      auto* chord = dynamic_cast<TChordSymbol*>(symbols[i]);
      if (chord == nullptr) continue;
      for (size_t n = 0; n < chord->NoteData().size(); ++n) {
        const TNoteData& note = chord->NoteData()[n];
        if (!note.tied) continue;
        const int from = x[i] + chord->HeadCentreX(n);
        if (const auto partner = PartnerOf(staff, i + 1, note.endtime, note.number)) {
          const auto* next = static_cast<const TChordSymbol*>(symbols[partner->first]);
          chord->SetTieWidth(n, x[partner->first] + next->HeadCentreX(partner->second) - from);
          continue;
        }
        // The partner opens the next row: the tie runs to the end of the lines here and
        // comes in from the start of that row's symbols there.
        chord->SetTieWidth(n, std::max(x.back(), staff.Width() - staff.LeftMargin()) - from);
        if (following == nullptr) continue;
        if (const auto partner = PartnerOf(*following, 0, note.endtime, note.number)) {
          auto* next = static_cast<TChordSymbol*>(following->Symbols()[partner->first]);
          next->SetTieIn(partner->second,
                         SymbolXs(*following)[partner->first] + next->HeadCentreX(partner->second),
                         chord->TieSide(n));
        }
      }
    }
  }
}

}  // namespace clefwarden
