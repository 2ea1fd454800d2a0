#include "viewer/layout/StaffRows.h"

#include <algorithm>
#include <cstdint>

#include "viewer/symbols/BarSymbol.h"
#include "viewer/symbols/ChordSymbol.h"
#include "viewer/symbols/ClefSymbol.h"
#include "viewer/symbols/RestSymbol.h"

namespace clefwarden {

namespace {

bool IsBar(const std::unique_ptr<TMusicSymbol>& symbol) {
  return dynamic_cast<const TBarSymbol*>(symbol.get()) != nullptr;
}

bool IsChord(const std::unique_ptr<TMusicSymbol>& symbol) {
  return dynamic_cast<const TChordSymbol*>(symbol.get()) != nullptr;
}

// Every start time of the table present in the list: a blank of no width where it had none.
TSymbolList FillWithBlanks(TSymbolList symbols, const std::vector<int>& starttimes) {
  TSymbolList list;
  list.reserve(symbols.size() + starttimes.size());
  size_t i = 0;
  for (const int s : starttimes) {
    while (i < symbols.size() && IsBar(symbols[i]) && symbols[i]->StartTime() <= s)
      list.push_back(std::move(symbols[i++]));
    if (i < symbols.size() && symbols[i]->StartTime() == s) {
      while (i < symbols.size() && symbols[i]->StartTime() == s)
        list.push_back(std::move(symbols[i++]));
    } else {
      list.push_back(std::make_unique<TBlankSymbol>(s, 0));
    }
  }
  for (; i < symbols.size(); ++i) list.push_back(std::move(symbols[i]));
  return list;
}

// The first symbol of each start time takes what the track lacks there.
void AddExtraWidths(TSymbolList& symbols, const TSymbolWidths& widths, int track) {
  size_t i = 0;
  while (i < symbols.size()) {
    if (IsBar(symbols[i])) {
      ++i;
      continue;
    }
    const int s = symbols[i]->StartTime();
    symbols[i]->SetWidth(symbols[i]->Width() + widths.GetExtraWidth(track, s));
    for (++i; i < symbols.size() && symbols[i]->StartTime() == s; ++i) {
    }
  }
}

}  // namespace

void AlignTracks(std::vector<TSymbolList>& tracks, const TSymbolWidths& widths, bool showMeasures) {
  if (showMeasures) {
    const int room = CommonVars().Note_Width();  // for the measure number
    for (TSymbolList& symbols : tracks)
      for (auto& symbol : symbols)
        if (IsBar(symbol)) symbol->SetWidth(symbol->Width() + room);
  }
  for (size_t t = 0; t < tracks.size(); ++t) {
    tracks[t] = FillWithBlanks(std::move(tracks[t]), widths.StartTimes());
    AddExtraWidths(tracks[t], widths, int(t));
  }
}

int StaffHeaderWidth(const TKeySignature& key) {
  int width = TClefSymbol(TClef::Treble, 0, false).MinWidth();
  for (const TAccidSymbol* sign : key.GetSymbols(TClef::Treble)) width += sign->MinWidth();
  return width + LM + 5;
}

TLineBreaking LineBreakingFor(const TMidiOptions& options, bool scrollVert, int measureBase,
                              int measureLength) {
  TLineBreaking breaking;
  breaking.maxLineWidth = scrollVert ? ScrollVertLineWidth : ScrollSidewaysLineWidth;
  breaking.maxMeasures =
      options.numMeasuresPerStaff > 0 ? options.numMeasuresPerStaff : UnlimitedMeasures;
  breaking.lyricsIntervalOnly = options.showLyricsIntervalOnly;
  breaking.measureBase = measureBase;
  breaking.measureLength = std::max(measureLength, 1);
  return breaking;
}

std::vector<std::unique_ptr<TStaff>> BreakIntoStaffs(TSymbolList& symbols,
                                                     const TLineBreaking& breaking,
                                                     const TKeySignature& key,
                                                     const TMidiOptions& options, int track,
                                                     int totaltracks) {
  const int header = StaffHeaderWidth(key);
  auto measureOf = [&](size_t k) {
    if (breaking.meter != nullptr) {
      // The time signature at the head, which has no time, belongs to the first measure.
      const int first = breaking.meter->Spans().front().start;
      return breaking.meter->MeasureIndex(std::max(symbols[k]->StartTime(), first));
    }
    return (int64_t(symbols[k]->StartTime()) - breaking.measureBase) / breaking.measureLength;
  };
  std::vector<std::unique_ptr<TStaff>> staffs;
  int nextMeasureNumber = 1;
  size_t start = 0;
  while (start < symbols.size()) {
    // The list grows by the rest that stands for hidden measures.
    const size_t count = symbols.size();
    int64_t width = header;
    bool firstBar = true;
    bool hasNotes = !breaking.lyricsIntervalOnly;
    int measures = 0;
    std::unique_ptr<TRestSymbol> rest;
    size_t unscanned = start;  // symbols before this one hold no chord
    size_t i = start;
    // The first symbol of a staff is always taken, however wide: otherwise a symbol that does
    // not fit beside the header would never be laid out.
    while (i < count && measures < breaking.maxMeasures &&
           (i == start || width + symbols[i]->Width() < breaking.maxLineWidth)) {
      width += symbols[i]->Width();
      if (IsBar(symbols[i])) {
        if (firstBar) {
          firstBar = false;  // the bar that opens the staff counts no measure
        } else if (hasNotes) {
          ++measures;
        } else {
          for (unscanned = std::max(unscanned, start); unscanned <= i && !hasNotes; ++unscanned)
            hasNotes = IsChord(symbols[unscanned]);
          if (hasNotes) {
            ++measures;
          } else {
            // The measure ending here has no notes: it is hidden, and this bar opens the
            // staff again.
            if (!rest)
              rest =
                  std::make_unique<TRestSymbol>(symbols[start]->StartTime(), TNoteDuration::Whole);
            start = i;
            firstBar = true;
            width = rest->Width() + header;
            continue;
          }
        }
      }
      ++i;
    }

    // A staff ends at a measure boundary where it can: never on a bar, which opens the next.
    size_t end = i - 1;
    if (end + 1 < count) {
      if (IsBar(symbols[end])) {
        if (end > start) --end;
      } else if (measureOf(start) != measureOf(end)) {
        const int64_t m = measureOf(end + 1);
        while (end > start && measureOf(end) == m) --end;
      }
    }

    if (hasNotes) {
      if (rest) {
        symbols.insert(symbols.begin() + ptrdiff_t(start), std::move(rest));
        ++end;
      }
      auto staff = std::make_unique<TStaff>(symbols, nextMeasureNumber, int(start), int(end), key,
                                            options, track, totaltracks);
      nextMeasureNumber += staff->Measures();
      staffs.push_back(std::move(staff));
      start = end + 1;
    } else {
      start = end + 1;
    }
  }
  return staffs;
}

std::vector<std::unique_ptr<TStaff>> MakeStaffRows(std::vector<TSymbolList>& tracks,
                                                   const TLineBreaking& breaking,
                                                   const TKeySignature& key,
                                                   const TMidiOptions& options,
                                                   std::vector<TstaffVertRange>& rows) {
  std::vector<std::vector<std::unique_ptr<TStaff>>> perTrack;
  size_t rowCount = 0;
  for (size_t t = 0; t < tracks.size(); ++t) {
    perTrack.push_back(
        BreakIntoStaffs(tracks[t], breaking, key, options, int(t), int(tracks.size())));
    auto& staffs = perTrack.back();
    for (size_t k = 0; k + 1 < staffs.size(); ++k)
      staffs[k]->SetEndTime(staffs[k + 1]->StartTime());
    rowCount = std::max(rowCount, staffs.size());
  }

  rows.assign(rowCount, TstaffVertRange{});
  std::vector<std::unique_ptr<TStaff>> result;
  int index = -1;
  for (size_t r = 0; r < rowCount; ++r) {
    bool first = true;
    for (auto& staffs : perTrack) {
      if (r >= staffs.size()) continue;
      const TStaff& staff = *staffs[r];
      ++index;
      if (first) {
        rows[r].fromStaff = index;
        rows[r].startTime = staff.StartTime();
        first = false;
      } else {
        rows[r].startTime = std::min(rows[r].startTime, staff.StartTime());
      }
      rows[r].endTime = std::max(rows[r].endTime, staff.EndTime());
      result.push_back(std::move(staffs[r]));
    }
    rows[r].toStaff = index;
  }
  return result;
}

}  // namespace clefwarden
