#include "compose/TrackLists.h"

#include "platform/core/GeneralMidiNames.h"

namespace compose {

namespace {

using platform::Respelling;

// The General MIDI programs as the instrument boxes name them: the shared names but for these.
constexpr Respelling kOwnProgramNames[] = {
    {4, "Rhodes Piano"},
    {5, "Chorus Piano"},
    {7, "Clavinet"},
    {16, "Hammond Organ"},
    {31, "Guitar Harmonics"},
    {50, "Synth Strings 1"},
    {51, "Synth Strings 2"},
    {62, "Synth Brass 1"},
    {63, "Synth Brass 2"},
    {76, "Bottle Blow"},
    {81, "Lead 2 (saw tooth)"},
    {82, "Lead 3 (calliope lead)"},
    {83, "Lead 4 (chiff lead)"},
    {87, "Lead 8 (brass + lead)"},
    {97, "FX 2 (sound track)"},
    {100, "FX 5 (bright)"},
    {109, "Bagpipe"},
    {115, "Wood Block"},
};
constexpr auto kPrograms = platform::Respelled(platform::kGeneralMidiPrograms, kOwnProgramNames);

// The percussion sounds of keys 35 to 81 as the percussion-sound boxes name them: the shared
// names but for these.
constexpr size_t PercussionIndex(int key) {
  return static_cast<size_t>(key - platform::kFirstGeneralMidiPercussionKey);
}
constexpr Respelling kOwnPercussionNames[] = {
    {PercussionIndex(48), "Hi Mid Tom"},      {PercussionIndex(60), "High Bongo"},
    {PercussionIndex(62), "Mute High Conga"}, {PercussionIndex(63), "Open High Conga"},
    {PercussionIndex(76), "High Wood Block"},
};
constexpr auto kPercussion =
    platform::Respelled(platform::kGeneralMidiPercussion, kOwnPercussionNames);

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

const QStringList& InstrumentItems() {
  static const QStringList items = [] {
    QStringList l;
    for (int i = 0; i < 128; ++i)
      l << QStringLiteral("%1 %2").arg(i + 1).arg(Latin1(kPrograms[size_t(i)]));
    return l;
  }();
  return items;
}

const QStringList& PercussionItems() {
  static const QStringList items = [] {
    QStringList l;
    for (int key = kFirstDrumKey; key <= 87; ++key) {
      const size_t index = PercussionIndex(key);
      l << QStringLiteral("%1 %2").arg(key).arg(
          index < kPercussion.size() ? Latin1(kPercussion[index]) : QStringLiteral("Extra sound"));
    }
    return l;
  }();
  return items;
}

const QStringList& RootItems() {
  // A black key reads "C0#/D0b": its sharp and its flat (the next letter), the octave behind
  // each letter.
  static const QStringList items = [] {
    QStringList l;
    for (int i = 0; i <= 96; ++i) {
      const QString octave = QString::number(i / 12);
      const QString pc = Latin1(platform::kPitchClassNames[size_t(i % 12)]);
      if (pc.size() == 1) {
        l << pc + octave;
      } else {
        const QString flat = Latin1(platform::kPitchClassNames[size_t(i % 12 + 1)]);
        l << pc.left(1) + octave + u'#' + u'/' + flat + octave + u'b';
      }
    }
    return l;
  }();
  return items;
}

const QStringList& KeyItems() {
  static const QStringList items{QStringLiteral("Major"), QStringLiteral("Minor")};
  return items;
}

std::optional<ChordLook> ChordLookOf(int setting) {
  switch (setting) {
    case 0:
      return ChordLook{false, 14, ""};
    case 1:
      return ChordLook{true, 13, "Chord"};
    case 2:
      return ChordLook{true, 18, "7 chord"};
    default:
      return std::nullopt;
  }
}

int32_t TransposedNote(int32_t note, uint8_t diff) {
  // A root box spans 96 semitones, so the byte reads as a signed move.
  const int64_t moved = int64_t{note} + static_cast<int8_t>(diff);
  if (moved < INT32_MIN || moved > INT32_MAX) return note;
  return static_cast<int32_t>(moved);
}

}  // namespace compose
