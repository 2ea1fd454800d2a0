#include "viewer/layout/TrackSymbols.h"

#include <QByteArray>
#include <algorithm>

#include "platform/core/TextFile.h"
#include "viewer/symbols/BarSymbol.h"
#include "viewer/symbols/ClefSymbol.h"
#include "viewer/symbols/RestSymbol.h"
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

TChordList MakeChords(const std::vector<TMidiNote>& notes, TKeySignature& key,
                      const TTimeSignature& time, const TClefMeasures& clefs, int showNoteLetters) {
  TChordList chords;
  std::vector<TMidiNote> run;
  for (size_t i = 0; i < notes.size(); ++i) {
    run.push_back(notes[i]);
    if (i + 1 < notes.size() && notes[i + 1].StartTime == notes[i].StartTime) continue;
    chords.push_back(std::make_unique<TChordSymbol>(
        run, key, time, clefs.GetClef(run.front().StartTime), showNoteLetters));
    run.clear();
  }
  return chords;
}

TSymbolList AddMeasureBars(TChordList chords, const TTimeSignature& time, int firstBar,
                           int lastStart) {
  // A measure of no length would never be passed.
  const int64_t measure = std::max(time.Measure(), 1);
  TSymbolList list;
  list.reserve(chords.size() * 2 + 2);
  list.push_back(std::make_unique<TTimeSigSymbol>(time.Numerator(), time.Denominator()));
  int64_t bar = firstBar;
  for (auto& chord : chords) {
    while (chord->StartTime() >= bar) {
      list.push_back(std::make_unique<TBarSymbol>(int(bar)));
      bar += measure;
    }
    list.push_back(std::move(chord));
  }
  for (; bar < lastStart; bar += measure) list.push_back(std::make_unique<TBarSymbol>(int(bar)));
  list.push_back(std::make_unique<TBarSymbol>(int(bar)));
  return list;
}

void AppendRests(TSymbolList& list, int s, int e, const TTimeSignature& time) {
  if (e - s <= 0) return;
  const int q = time.Quarter();
  auto rest = [&](int at, TNoteDuration dur) {
    list.push_back(std::make_unique<TRestSymbol>(at, dur));
  };
  switch (const TNoteDuration dur = time.GetNoteDuration(e - s)) {
    case TNoteDuration::Eighth:
    case TNoteDuration::Quarter:
    case TNoteDuration::Half:
    case TNoteDuration::Whole:
      rest(s, dur);
      break;
    case TNoteDuration::DottedEighth:
      rest(s, TNoteDuration::Eighth);
      rest(s + q / 2, TNoteDuration::Sixteenth);
      break;
    case TNoteDuration::DottedQuarter:
      rest(s, TNoteDuration::Quarter);
      rest(s + q, TNoteDuration::Eighth);
      break;
    case TNoteDuration::DottedHalf:
      rest(s, TNoteDuration::Half);
      rest(s + 2 * q, TNoteDuration::Quarter);
      break;
    case TNoteDuration::ThirtySecond:
    case TNoteDuration::Sixteenth:
    case TNoteDuration::Triplet:
      break;
  }
}

TSymbolList AddRests(TSymbolList symbols, const TTimeSignature& time, int from) {
  TSymbolList list;
  list.reserve(symbols.size() * 2);
  int previous = from;
  for (auto& symbol : symbols) {
    const int start = symbol->StartTime();
    // The time signature stands before the first measure and has no time of its own.
    if (start < 0) {
      list.push_back(std::move(symbol));
      continue;
    }
    AppendRests(list, previous, start, time);
    if (const auto* chord = dynamic_cast<const TChordSymbol*>(symbol.get()))
      previous = std::max(previous, chord->EndTime());
    else
      previous = start;
    list.push_back(std::move(symbol));
  }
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

void MakeBeams(std::vector<TSymbolList>& tracks, const TTimeSignature& time) {
  struct TPass {
    int chords;
    bool startQuarter;
  };
  std::vector<TPass> passes;
  const int num = time.Numerator();
  const int den = time.Denominator();
  if ((num == 3 && den == 4) || (num == 6 && den == 8) || (num == 6 && den == 4))
    passes.push_back({6, true});
  for (const TPass pass : {TPass{3, true}, TPass{4, true}, TPass{2, true}, TPass{2, false}})
    passes.push_back(pass);

  for (const TPass& pass : passes) {
    for (const TSymbolList& symbols : tracks) {
      size_t i = 0;
      while (const std::optional<TChordRun> run = FindChordRun(symbols, i, pass.chords)) {
        if (TChordSymbol::CanCreateBeam(run->chords, time, pass.startQuarter)) {
          TChordSymbol::CreateBeam(run->chords, run->spacing);
          i = run->last + 1;
        } else {
          i = run->first + 1;
        }
      }
    }
  }
}

}  // namespace clefwarden
