#include "compose/TrackLists.h"

namespace compose {

namespace {

// The General MIDI programs as the instrument boxes name them.
constexpr const char* kPrograms[128] = {
    "Acoustic Grand Piano",
    "Bright Acoustic Piano",
    "Electric Grand Piano",
    "Honky-tonk Piano",
    "Rhodes Piano",
    "Chorus Piano",
    "Harpsichord",
    "Clavinet",
    "Celesta",
    "Glockenspiel",
    "Music Box",
    "Vibraphone",
    "Marimba",
    "Xylophone",
    "Tubular Bells",
    "Dulcimer",
    "Hammond Organ",
    "Percussive Organ",
    "Rock Organ",
    "Church Organ",
    "Reed Organ",
    "Accordion",
    "Harmonica",
    "Tango Accordion",
    "Acoustic Guitar (nylon)",
    "Acoustic Guitar (steel)",
    "Electric Guitar (jazz)",
    "Electric Guitar (clean)",
    "Electric Guitar (muted)",
    "Overdriven Guitar",
    "Distortion Guitar",
    "Guitar Harmonics",
    "Acoustic Bass",
    "Electric Bass (finger)",
    "Electric Bass (pick)",
    "Fretless Bass",
    "Slap Bass 1",
    "Slap Bass 2",
    "Synth Bass 1",
    "Synth Bass 2",
    "Violin",
    "Viola",
    "Cello",
    "Contrabass",
    "Tremolo Strings",
    "Pizzicato Strings",
    "Orchestral Harp",
    "Timpani",
    "String Ensemble 1",
    "String Ensemble 2",
    "Synth Strings 1",
    "Synth Strings 2",
    "Choir Aahs",
    "Voice Oohs",
    "Synth Voice",
    "Orchestra Hit",
    "Trumpet",
    "Trombone",
    "Tuba",
    "Muted Trumpet",
    "French Horn",
    "Brass Section",
    "Synth Brass 1",
    "Synth Brass 2",
    "Soprano Sax",
    "Alto Sax",
    "Tenor Sax",
    "Baritone Sax",
    "Oboe",
    "English Horn",
    "Bassoon",
    "Clarinet",
    "Piccolo",
    "Flute",
    "Recorder",
    "Pan Flute",
    "Bottle Blow",
    "Shakuhachi",
    "Whistle",
    "Ocarina",
    "Lead 1 (square)",
    "Lead 2 (saw tooth)",
    "Lead 3 (calliope lead)",
    "Lead 4 (chiff lead)",
    "Lead 5 (charang)",
    "Lead 6 (voice)",
    "Lead 7 (fifths)",
    "Lead 8 (brass + lead)",
    "Pad 1 (new age)",
    "Pad 2 (warm)",
    "Pad 3 (polysynth)",
    "Pad 4 (choir)",
    "Pad 5 (bowed)",
    "Pad 6 (metallic)",
    "Pad 7 (halo)",
    "Pad 8 (sweep)",
    "FX 1 (rain)",
    "FX 2 (sound track)",
    "FX 3 (crystal)",
    "FX 4 (atmosphere)",
    "FX 5 (bright)",
    "FX 6 (goblins)",
    "FX 7 (echoes)",
    "FX 8 (sci-fi)",
    "Sitar",
    "Banjo",
    "Shamisen",
    "Koto",
    "Kalimba",
    "Bagpipe",
    "Fiddle",
    "Shanai",
    "Tinkle Bell",
    "Agogo",
    "Steel Drums",
    "Wood Block",
    "Taiko Drum",
    "Melodic Tom",
    "Synth Drum",
    "Reverse Cymbal",
    "Guitar Fret Noise",
    "Breath Noise",
    "Seashore",
    "Bird Tweet",
    "Telephone Ring",
    "Helicopter",
    "Applause",
    "Gunshot",
};

// The General MIDI percussion sounds of keys 35 to 81.
constexpr const char* kPercussion[47] = {
    "Acoustic Bass Drum",
    "Bass Drum 1",
    "Side Stick",
    "Acoustic Snare",
    "Hand Clap",
    "Electric Snare",
    "Low Floor Tom",
    "Closed Hi-Hat",
    "High Floor Tom",
    "Pedal Hi-Hat",
    "Low Tom",
    "Open Hi-Hat",
    "Low-Mid Tom",
    "Hi Mid Tom",
    "Crash Cymbal 1",
    "High Tom",
    "Ride Cymbal 1",
    "Chinese Cymbal",
    "Ride Bell",
    "Tambourine",
    "Splash Cymbal",
    "Cowbell",
    "Crash Cymbal 2",
    "Vibraslap",
    "Ride Cymbal 2",
    "High Bongo",
    "Low Bongo",
    "Mute High Conga",
    "Open High Conga",
    "Low Conga",
    "High Timbale",
    "Low Timbale",
    "High Agogo",
    "Low Agogo",
    "Cabasa",
    "Maracas",
    "Short Whistle",
    "Long Whistle",
    "Short Guiro",
    "Long Guiro",
    "Claves",
    "High Wood Block",
    "Low Wood Block",
    "Mute Cuica",
    "Open Cuica",
    "Mute Triangle",
    "Open Triangle",
};

constexpr const char* kPitchClasses[12] = {"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                           "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};

}  // namespace

const QStringList& InstrumentItems() {
  static const QStringList items = [] {
    QStringList l;
    for (int i = 0; i < 128; ++i)
      l << QStringLiteral("%1 %2").arg(i + 1).arg(QString::fromLatin1(kPrograms[i]));
    return l;
  }();
  return items;
}

const QStringList& PercussionItems() {
  static const QStringList items = [] {
    QStringList l;
    for (int key = kFirstDrumKey; key <= 87; ++key) {
      const bool named = key >= 35 && key <= 81;
      l << QStringLiteral("%1 %2").arg(key).arg(named ? QString::fromLatin1(kPercussion[key - 35])
                                                      : QStringLiteral("Extra sound"));
    }
    return l;
  }();
  return items;
}

const QStringList& RootItems() {
  // A black key reads "C0#/D0b": the octave follows each letter.
  static const QStringList items = [] {
    QStringList l;
    for (int i = 0; i <= 96; ++i) {
      const QString octave = QString::number(i / 12);
      const QString pc = QString::fromLatin1(kPitchClasses[i % 12]);
      if (pc.size() == 1)
        l << pc + octave;
      else
        l << pc.left(2).insert(1, octave) + u'/' + pc.mid(3, 2).insert(1, octave);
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

std::optional<uint8_t> TransposedNote(uint8_t note, uint8_t diff) {
  const auto moved = static_cast<uint8_t>(note + diff);
  if (moved < 12 || moved > 127) return std::nullopt;
  return moved;
}

}  // namespace compose
