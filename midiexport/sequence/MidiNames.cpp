// The name tables of programs, drum sets, percussion keys, controllers, system messages and
// meta events, and the key names.
#include "midiexport/sequence/MidiNames.h"

namespace midiseq {

namespace {

constexpr const char* kPrograms[128] = {"Acoustic Grand Piano",
                                        "Bright Acoustic Piano",
                                        "Electric Grand Piano",
                                        "Honky-Tonk Piano",
                                        "Electric Piano 1",
                                        "Electric Piano 2",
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
                                        "Drawbar Organ",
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
                                        "SynthStrings 1",
                                        "SynthStrings 2",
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
                                        "SynthBrass 1",
                                        "SynthBrass 2",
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
                                        "Blown Bottle",
                                        "Skakuhachi",
                                        "Whistle",
                                        "Ocarina",
                                        "Lead 1 (square)",
                                        "Lead 2 (sawtooth)",
                                        "Lead 3 (calliope)",
                                        "Lead 4 (chiff)",
                                        "Lead 5 (charang)",
                                        "Lead 6 (voice)",
                                        "Lead 7 (fifths)",
                                        "Lead 8 (bass + lead)",
                                        "Pad 1 (new age)",
                                        "Pad 2 (warm)",
                                        "Pad 3 (polysynth)",
                                        "Pad 4 (choir)",
                                        "Pad 5 (bowed)",
                                        "Pad 6 (metallic)",
                                        "Pad 7 (halo)",
                                        "Pad 8 (sweep)",
                                        "FX 1 (rain)",
                                        "FX 2 (soundtrack)",
                                        "FX 3 (crystal)",
                                        "FX 4 (atmosphere)",
                                        "FX 5 (brightness)",
                                        "FX 6 (goblins)",
                                        "FX 7 (echoes)",
                                        "FX 8 (sci-fi)",
                                        "Sitar",
                                        "Banjo",
                                        "Shamisen",
                                        "Koto",
                                        "Kalimba",
                                        "Bag Pipe",
                                        "Fiddle",
                                        "Shanai",
                                        "Tinkle Bell",
                                        "Agogo",
                                        "Steel Drums",
                                        "Woodblock",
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
                                        "Gunshot"};

// Keys 25 to 87.
constexpr const char* kDrumKeys[63] = {"Snare Roll",
                                       "Finger Snap",
                                       "High Q",
                                       "Slap",
                                       "Scratch Push",
                                       "Scratch Pull",
                                       "Sticks",
                                       "Square Click",
                                       "Metronome Click",
                                       "Metronome Bell",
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
                                       "Hi-Mid Tom",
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
                                       "Hi Bongo",
                                       "Low Bongo",
                                       "Mute Hi Conga",
                                       "Open Hi Conga",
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
                                       "Hi Wood Block",
                                       "Low Wood Block",
                                       "Mute Cuica",
                                       "Open Cuica",
                                       "Mute Triangle",
                                       "Open Triangle",
                                       "Shaker",
                                       "Jingle Bell",
                                       "Belltree",
                                       "Castanets",
                                       "Mute Surdo",
                                       "Open Surdo"};
constexpr int kFirstDrumKey = 25;

struct Named {
  int number;
  const char* name;
};

constexpr Named kControllers[] = {
    {0, "Bank Select"},
    {1, "Modulation"},
    {2, "Breath"},
    {3, "DX7 Aftertouch"},
    {4, "Foot"},
    {5, "Portamento Time"},
    {6, "Data Entry"},
    {7, "Volume"},
    {8, "Balance"},
    {10, "Panning"},
    {11, "Expression"},
    {12, "Effect 1"},
    {13, "Effect 2"},
    {16, "General Purpose 1"},
    {17, "General Purpose 2"},
    {18, "General Purpose 3"},
    {19, "General Purpose 4"},
    {64, "Sustain SW"},
    {65, "Portamento SW"},
    {66, "Sustenuto Pedal SW"},
    {67, "Soft Pedal SW"},
    {68, "Legato SW"},
    {69, "Hold 2 SW"},
    {70, "Sound Variation SW"},
    {71, "Harmonique SW"},
    {72, "Release Time"},
    {73, "Attack Time"},
    {74, "Cutoff"},
    {75, "Decay Time"},
    {76, "Vibrato Rate"},
    {77, "Vibrato Depth"},
    {78, "Vibrato Delay"},
    {79, "Sound Controller 10"},
    {80, "General Purpose 5"},
    {81, "General Purpose 6"},
    {82, "General Purpose 7"},
    {83, "General Purpose 8"},
    {84, "Portamento Control"},
    {88, "Hi-Res Velocity Prefix"},
    {91, "Reverb Depth"},
    {92, "Tremolo Depth"},
    {93, "Chorus Depth"},
    {94, "Detune Depth"},
    {95, "Phaser Depth"},
    {96, "Data Entry +1"},
    {97, "Data Entry -1"},
    {98, "NRPN LSB"},
    {99, "NRPN MSB"},
    {100, "RPN LSB"},
    {101, "RPN MSB"},
    {116, "Loop Start (XMI)"},
    {117, "Loop End (XMI)"},
    {118, "Loop Point"},
    {120, "All Sound Off"},
    {121, "Reset All Controllers"},
    {122, "Local Control SW"},
    {123, "All Notes Off"},
    {124, "Omni Mode Off"},
    {125, "Omni Mode On"},
    {126, "Mono Mode On"},
    {127, "Poly Mode On"},
};

constexpr Named kMetaEvents[] = {
    {0x00, "Sequence Number"}, {0x01, "Text"},
    {0x02, "Copyright"},       {0x03, "Track Name"},
    {0x04, "Instrument Name"}, {0x05, "Lyrics"},
    {0x06, "Marker"},          {0x07, "Cue Point"},
    {0x20, "MIDI Channel"},    {0x21, "MIDI Port"},
    {0x2F, "End Of Track"},    {0x51, "Tempo"},
    {0x54, "SMPTE Offset"},    {0x58, "Time Signature"},
    {0x59, "Key Signature"},   {0x7F, "Sequencer-Specific"},
};

constexpr const char* kPitchClasses[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                           "F#", "G",  "G#", "A",  "A#", "B"};

QString Undefined(int number) {
  return QStringLiteral("Undefined [%1]")
      .arg(QString::number(number, 16).toUpper(), 2, QChar(u'0'));
}

// An unnamed controller; one of the LSB half (32 to 63) says so.
QString UndefinedController(int n) {
  QString name = Undefined(n);
  if (n >= 32 && n <= 63) name += QStringLiteral(" LSB");
  return name;
}

template <size_t N>
const char* Find(const Named (&table)[N], int number) {
  for (const Named& entry : table)
    if (entry.number == number) return entry.name;
  return nullptr;
}

}  // namespace

const NameTable128& GMProgramNames() {
  static const NameTable128 table = [] {
    NameTable128 t;
    for (int i = 0; i < 128; ++i) t[size_t(i)] = QString::fromLatin1(kPrograms[i]);
    return t;
  }();
  return table;
}

const NameTable128& DrumSetNames() {
  static const NameTable128 table = [] {
    NameTable128 t;
    t.fill(QStringLiteral("Unknown"));
    const Named sets[] = {{0, "Standard"},  {8, "Room"},          {16, "Power"}, {24, "Electronic"},
                          {25, "TR-808"},   {32, "Jazz"},         {40, "Brush"}, {48, "Orchestra"},
                          {56, "Sound FX"}, {127, "CM-64/CM-32L"}};
    for (const Named& s : sets) t[size_t(s.number)] = QString::fromLatin1(s.name);
    return t;
  }();
  return table;
}

const NameTable128& DrumKeyNames() {
  static const NameTable128 table = [] {
    NameTable128 t;
    t.fill(QStringLiteral("Undefined"));
    for (int i = 0; i < 63; ++i) t[size_t(kFirstDrumKey + i)] = QString::fromLatin1(kDrumKeys[i]);
    return t;
  }();
  return table;
}

const NameTable128& ControllerNames() {
  static const NameTable128 table = [] {
    NameTable128 t;
    for (int n = 0; n < 128; ++n) {
      const int base = n >= 32 && n <= 63 ? n - 32 : n;
      const char* name = Find(kControllers, base);
      if (!name)
        t[size_t(n)] = UndefinedController(n);
      else if (base != n)
        t[size_t(n)] = QString::fromLatin1(name) + QStringLiteral(" LSB");
      else
        t[size_t(n)] = QString::fromLatin1(name);
    }
    return t;
  }();
  return table;
}

const std::array<QString, 16>& SystemMessageNames() {
  static const std::array<QString, 16> table = {QStringLiteral("Exclusive"),
                                                QStringLiteral("Quarter Frame"),
                                                QStringLiteral("Song Position Pointer"),
                                                QStringLiteral("Song Select"),
                                                QStringLiteral("Undefined [4]"),
                                                QStringLiteral("Undefined [5]"),
                                                QStringLiteral("Tune Request"),
                                                QStringLiteral("End of SysEx (EOX)"),
                                                QStringLiteral("Timing Clock"),
                                                QStringLiteral("Undefined [9]"),
                                                QStringLiteral("Start"),
                                                QStringLiteral("Continue"),
                                                QStringLiteral("Stop"),
                                                QStringLiteral("Undefined [D]"),
                                                QStringLiteral("Active Sensing"),
                                                QStringLiteral("Meta Event")};
  return table;
}

const NameTable128& MetaEventNames() {
  static const NameTable128 table = [] {
    NameTable128 t;
    for (int n = 0; n < 128; ++n) {
      const char* name = Find(kMetaEvents, n);
      t[size_t(n)] = name ? QString::fromLatin1(name) : Undefined(n);
    }
    return t;
  }();
  return table;
}

QString GMProgramName(int program) {
  return program >= 0 && program < 128 ? GMProgramNames()[size_t(program)] : QString();
}

QString DrumSetName(int program) {
  return program >= 0 && program < 128 ? DrumSetNames()[size_t(program)]
                                       : QStringLiteral("Unknown");
}

QString DrumKeyName(int key) {
  return key >= 0 && key < 128 ? DrumKeyNames()[size_t(key)] : QStringLiteral("Undefined");
}

QString ControllerName(int controller) {
  return controller >= 0 && controller < 128 ? ControllerNames()[size_t(controller)]
                                             : Undefined(controller);
}

QString SystemMessageName(int lowNibble) {
  return SystemMessageNames()[size_t(lowNibble & 15)];
}

QString MetaEventName(int type) {
  return type >= 0 && type < 128 ? MetaEventNames()[size_t(type)] : Undefined(type);
}

QString GetNoteName(int key) {
  key &= 0xFF;
  return QString::fromLatin1(kPitchClasses[key % 12]) + QString::number(key / 12);
}

}  // namespace midiseq
