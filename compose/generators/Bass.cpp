/*
 * Builds the bass line by passing cell colours from stage to stage: steps are marked yellow, a
 * note given to a yellow cell turns it lime, and the colours left behind tell the next stage which
 * steps are taken. One of the forms runs first and sets the root. The accent comes last because it
 * writes that root over or between the form's notes. Adding or skipping a draw shifts all the
 * draws after it.
 */
#include "compose/generators/Bass.h"

#include <algorithm>

#include "compose/generators/GeneratorRules.h"
#include "song/NoteCells.h"

namespace compose::generators {

namespace {

using song::kBoxes;
using song::kSteps;
using song::MainCellNr;

constexpr int kFirstBassPendingIndex = 80;  // step 1 of box 1 of track 4 in the pending marks
constexpr int kMelodyTrack = 1;
constexpr int kFirstDrumTrack = 5;

constexpr std::array<BoxCopy, 6> kAlternating = {{{1, 3}, {2, 4}, {1, 5}, {2, 6}, {1, 7}, {2, 8}}};
constexpr std::array<BoxCopy, 7> kFromBox1 = {
    {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}}};

int BassCell(int box, int step) {
  return MainCellNr(kBassTrack, box, step);
}

class BassPass {
 public:
  BassPass(const BassSettings& s, GridTarget& grid) : s_(s), grid_(grid) {}

  BassRun Run() {
    const bool melody = HasMelody();
    // Three results in four follow the melody; without a melody the test stops early and takes no
    // draw.
    if (melody && Draw(4) != 2) {
      FollowMelody();
      if (Draw(2) == 1) LockToDrums();
    } else {
      OwnRhythm(melody);
    }
    Accent();
    return run_;
  }

 private:
  bool HasMelody() const {
    for (int b = 1; b <= kBoxes; ++b)
      for (int step = 1; step <= kSteps; ++step)
        if (grid_.Color(MainCellNr(kMelodyTrack, b, step)) == song::kLime) return true;
    return false;
  }

  // Marks boxes 1 and 2 and copies them over the rest, since the pending marks reach only those
  // two boxes of this track. Steps without a lime cell on track 1 are then unmarked, so the yellow
  // cells left are the melody's steps.
  void FollowMelody() {
    run_.form = BassForm::Melody;
    for (int i = 0; i < 2 * kSteps; ++i) grid_.MarkCellPending(kFirstBassPendingIndex + i);
    for (const BoxCopy& p : kAlternating) grid_.CopyBox(kBassTrack, p.source, p.target);
    for (int b = 1; b <= kBoxes; ++b)
      for (int step = 1; step <= kSteps; ++step)
        if (grid_.Color(MainCellNr(kMelodyTrack, b, step)) != song::kLime)
          grid_.SetColor(BassCell(b, step), song::kCadetBlue);

    run_.root = s_.bassRoot;
    // With the default roots 48 and 24 and width 17, top is 41: melody note 67 becomes 43, then
    // 31, while 84 becomes 60 and stops at 48.
    const int shift = s_.melodyRoot - s_.bassRoot;
    const int top = s_.bassRoot + s_.width;
    for (int b = 1; b <= kBoxes; ++b)
      for (int step = 1; step <= kSteps; ++step) {
        const int cell = BassCell(b, step);
        if (grid_.Color(cell) != song::kYellow) continue;
        int note = grid_.NoteNumber(MainCellNr(kMelodyTrack, b, step)) - shift;
        if (note > top) note -= 12;  // once: a note far above may stay above
        Give(cell, note);
      }
  }

  // Only the steps where a kick or snare plays keep a bass note: the melody's where it has one,
  // a scale note elsewhere.
  void LockToDrums() {
    run_.form = BassForm::MelodyOnDrums;
    std::array<bool, 8> counts{};
    for (size_t i = 0; i < counts.size(); ++i) counts[i] = IsKickOrSnare(s_.drumItems[i]);
    for (int b = 1; b <= kBoxes; ++b) {
      std::array<bool, kSteps> hit{};
      for (int step = 1; step <= kSteps; ++step)
        for (size_t i = 0; i < counts.size(); ++i)
          if (counts[i] && grid_.Color(MainCellNr(kFirstDrumTrack + static_cast<int>(i), b,
                                                  step)) == song::kAqua)
            hit[step - 1] = true;
      for (int step = 1; step <= kSteps; ++step)
        if (!hit[step - 1]) grid_.ClearCell(BassCell(b, step));
      for (int step = 1; step <= kSteps; ++step)
        if (hit[step - 1] && grid_.Color(BassCell(b, step)) != song::kLime)
          grid_.SetColor(BassCell(b, step), song::kYellow);
    }
    // New notes and the accent now count from the root box, while the melody notes kept stay where
    // bassRoot put them.
    run_.root = RootNote(s_.rootItem);
    DrawPendingNotes(kBoxes);
  }

  void OwnRhythm(bool melody) {
    run_.form = BassForm::OwnRhythm;
    // Draws may repeat a step: density 40 makes 41 draws yet marks at most 32 steps.
    for (int i = 0; i < s_.density + 1; ++i)
      grid_.MarkCellPending(kFirstBassPendingIndex + Draw(2 * kSteps));
    run_.root = RootNote(s_.rootItem);
    // Box 2 gets its notes even if box 1 is then copied over it, because the box order is drawn
    // afterwards.
    DrawPendingNotes(2);
    run_.alternating = Draw(2) != 0;
    if (run_.alternating)
      for (const BoxCopy& p : kAlternating) grid_.CopyBox(kBassTrack, p.source, p.target);
    else
      for (const BoxCopy& p : kFromBox1) grid_.CopyBox(kBassTrack, p.source, p.target);
    if (!melody && Draw(2) == 1) {
      grid_.DivideTrack(kBassTrack);
      run_.rhythmDivided = true;
    }
  }

  void Accent() {
    run_.accent = Draw(5);
    auto rootOn = [this](int first, int second) {
      for (int b = 1; b <= kBoxes; ++b)
        for (int step : {first, second}) WriteRoot(BassCell(b, step));
    };
    if (run_.accent == 1 || run_.accent == 3) rootOn(15, 16);
    if (run_.accent == 2 || run_.accent == 3) rootOn(7, 8);
    // Fills the gaps around the form's notes; the divide then empties the even steps, the form's
    // notes included.
    if (run_.accent == 4) {
      for (int b = 1; b <= kBoxes; ++b)
        for (int step = 1; step <= kSteps; ++step)
          if (grid_.Color(BassCell(b, step)) != song::kLime) WriteRoot(BassCell(b, step));
      if (Draw(2) == 1) {
        grid_.DivideTrack(kBassTrack);
        run_.accentDivided = true;
      }
    }
  }

  // Boxes 1 to `boxes`, step by step: each pending cell gets a scale note.
  void DrawPendingNotes(int boxes) {
    const auto scale = ScaleOf(s_.key);
    for (int b = 1; b <= boxes; ++b)
      for (int step = 1; step <= kSteps; ++step) {
        const int cell = BassCell(b, step);
        if (grid_.Color(cell) != song::kYellow) continue;
        int offset = 0;
        // In either key offset 6 is drawn again and 7 accepted. If every try fails, offset stays 0
        // and the step gets the root.
        for (int i = 0; i < kMaxRedraws; ++i) {
          const int drawn = Draw(s_.width);
          if (Contains(scale, drawn)) {
            offset = drawn;
            break;
          }
        }
        Give(cell, run_.root + offset);
      }
  }

  // Yellow comes first because SetCellNote ignores other colours; this way the accent can replace
  // a lime note too.
  void WriteRoot(int cell) {
    grid_.SetColor(cell, song::kYellow);
    Give(cell, run_.root);
  }

  // The fold catches notes pushed out of range: root 108 plus offset 23 is 131, stored as 119.
  void Give(int cell, int note) {
    const uint8_t n = FoldIntoMidi(note);
    grid_.SetCellNote(cell, n, static_cast<uint8_t>(s_.key));
    run_.lastNote = n;
  }

  const BassSettings& s_;
  GridTarget& grid_;
  BassRun run_;
};

}  // namespace

BassSettings BassSettings::Clamped() const {
  BassSettings c = *this;
  c.rootItem = ClampRootItem(rootItem);
  c.key = ClampKey(key);
  c.width = std::clamp(width, kMinWidth, kMaxWidth);
  c.density = std::clamp(density, kMinDensity, kMaxDensity);
  return c;
}

BassRun GenerateBass(const BassSettings& settings, GridTarget& grid) {
  const BassSettings s = settings.Clamped();
  return BassPass(s, grid).Run();
}

}  // namespace compose::generators
