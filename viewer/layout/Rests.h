#pragma once
// The rests that fill the gaps of a track's symbol list, as engravers write them: a measure
// without notes is one whole rest in any time signature; otherwise every beat shows, each
// beat group of a compound time (6/8, 9/8, 12/8, 6/4) takes one dotted rest when it is empty,
// and a rest never crosses the middle of a measure of four beats (a half rest stands on beat
// 1 or 3 of 4/4, never on beat 2). A measure of five beats is grouped 3 + 2. Within a beat the
// halves show in turn, down to the thirty-second; a compound beat divides 2 + 1.
#include "viewer/layout/MeterMap.h"
#include "viewer/symbols/Staff.h"

namespace clefwarden {

// Appends the rests that fill the gap from `s` to `e`, measure by measure. Ends up to a
// sixteenth of a quarter note off the beats and their halves (notes that start a pulse late)
// count as on them, so a gap shorter than that gets no rest.
void AppendRests(TSymbolList& list, int s, int e, const TMeterMap& meter);

// The symbols with the rests for every gap between them, counted from `from`. A chord's time
// ends where its longest note value does. A symbol without a time of its own (the time
// signature) leaves the gap open.
TSymbolList AddRests(TSymbolList symbols, const TMeterMap& meter, int from);

}  // namespace clefwarden
