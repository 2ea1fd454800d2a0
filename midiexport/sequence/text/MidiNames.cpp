// The name tables of programs, drum sets, percussion keys, controllers, system messages and
// meta events, and the key names.
#include "midiexport/sequence/text/MidiNames.h"

#include "platform/core/GeneralMidiNames.h"

namespace midiseq {

namespace {

using platform::Respelling;

// The program names: the shared General MIDI names but for these.
constexpr Respelling kOwnProgramNames[] = {
    {3, "Honky-Tonk Piano"}, {7, "Clavinet"},   {31, "Guitar Harmonics"},
    {77, "Skakuhachi"},      {109, "Bag Pipe"},
};
// Merged at compile time, so the shared table stays untouched; GMProgramNames turns the result
// into strings.
constexpr auto kPrograms = platform::Respelled(platform::kGeneralMidiPrograms, kOwnProgramNames);

// The percussion keys 25 to 87: the shared General MIDI sounds of keys 35 to 81 with the
// sounds below and above them.
constexpr int kFirstDrumKey = 25;
// Keys 25 to 34, in order. A name's place in the list is what ties it to its key, so an inserted
// name would shift those after it.
constexpr const char* kDrumKeysBelow[10] = {"Snare Roll",    "Finger Snap",  "High Q",
                                            "Slap",          "Scratch Push", "Scratch Pull",
                                            "Sticks",        "Square Click", "Metronome Click",
                                            "Metronome Bell"};
// Keys 82 to 87, again by place: they follow directly on the last shared sound.
constexpr const char* kDrumKeysAbove[6] = {"Shaker",    "Jingle Bell", "Belltree",
                                           "Castanets", "Mute Surdo",  "Open Surdo"};
// DrumKeyNames writes the three lists one after another without looking at key numbers. Should the
// shared list begin at another key, its names would land on the wrong keys without notice, so the
// build stops instead.
static_assert(kFirstDrumKey + 10 == platform::kFirstGeneralMidiPercussionKey);

// One entry of a sparse table. The number is stored, so gaps are allowed and the order of entries
// does not matter for the lookup.
struct Named {
  int number;
  const char* name;
};

// Numbers 32 to 63 need no entries: ControllerNames derives them from 0 to 31, and an entry placed
// there would never be read. A number that is missing here is shown as undefined.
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

// A type missing here is shown as undefined with its hexadecimal number; a new kind needs just one
// more entry.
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

// A string view need not end in a zero byte, so its length is passed along.
QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The number is shown in hexadecimal with at least two digits: 9 gives "Undefined [09]" and 128
// gives "Undefined [80]".
QString Undefined(int number) {
  return QStringLiteral("Undefined [%1]")
      .arg(QString::number(number, 16).toUpper(), 2, QChar(u'0'));
}

// An unnamed controller; one of the LSB half (32 to 63) says so.
QString UndefinedController(int n) {
  // The brackets hold the controller's own number, not that of its coarse partner: 41 gives
  // "Undefined [29] LSB".
  QString name = Undefined(n);
  if (n >= 32 && n <= 63) name += QStringLiteral(" LSB");
  return name;
}

// Scans from the front and returns the first match, or null when there is none, which callers must
// test. The scan runs just while the name tables are being built, so its cost is paid once per
// table.
template <size_t N>
const char* Find(const Named (&table)[N], int number) {
  for (const Named& entry : table)
    if (entry.number == number) return entry.name;
  return nullptr;
}

}  // namespace

// The local static is built on the first call, which C++ guards against concurrent first calls.
// The returned reference stays valid afterwards, so callers need no copy.
const NameTable128& GMProgramNames() {
  static const NameTable128 table = [] {
    NameTable128 t;
    for (size_t i = 0; i < 128; ++i) t[i] = Latin1(kPrograms[i]);
    return t;
  }();
  return table;
}

const NameTable128& DrumSetNames() {
  static const NameTable128 table = [] {
    NameTable128 t;
    // Filling the table first leaves no cell empty: a program without a drum set of its own keeps
    // "Unknown".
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
    // One running index crosses the three lists, so the order of the loops is the mapping: ten
    // names from 25, the shared sounds from 35, the last six from 82. Keys outside that span keep
    // "Undefined".
    size_t key = kFirstDrumKey;
    for (const char* name : kDrumKeysBelow) t[key++] = QString::fromLatin1(name);
    for (std::string_view name : platform::kGeneralMidiPercussion) t[key++] = Latin1(name);
    for (const char* name : kDrumKeysAbove) t[key++] = QString::fromLatin1(name);
    return t;
  }();
  return table;
}

// Each controller from 0 to 31 has a fine half 32 numbers higher, and the table names both from
// the one entry.
const NameTable128& ControllerNames() {
  static const NameTable128 table = [] {
    NameTable128 t;
    for (int n = 0; n < 128; ++n) {
      // Controller 39 is looked up as 7 and becomes "Volume LSB"; 64 and above are looked up as
      // they are.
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

// All sixteen nibbles have an entry, the undefined ones too, so a masked index always finds a
// text.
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
      // A type without an entry still gets a text, such as "Undefined [08]" for 8.
      t[size_t(n)] = name ? QString::fromLatin1(name) : Undefined(n);
    }
    return t;
  }();
  return table;
}

// The range is tested on the signed number before the cast; a negative one would otherwise become
// a huge index.
QString GMProgramName(int program) {
  return program >= 0 && program < 128 ? GMProgramNames()[size_t(program)] : QString();
}

// Out of range gives the same text as an unnamed entry, so a caller can't tell the two apart.
QString DrumSetName(int program) {
  return program >= 0 && program < 128 ? DrumSetNames()[size_t(program)]
                                       : QStringLiteral("Unknown");
}

QString DrumKeyName(int key) {
  return key >= 0 && key < 128 ? DrumKeyNames()[size_t(key)] : QStringLiteral("Undefined");
}

// Past the table the text is made on the spot, without the LSB suffix, which belongs to 32 to 63.
QString ControllerName(int controller) {
  return controller >= 0 && controller < 128 ? ControllerNames()[size_t(controller)]
                                             : Undefined(controller);
}

// The mask lets callers pass a whole status byte as well as a nibble: 0xF8 and 8 both give "Timing
// Clock".
QString SystemMessageName(int lowNibble) {
  return SystemMessageNames()[size_t(lowNibble & 15)];
}

// A type of 128 or more has no cell and gets its undefined text with the full number.
QString MetaEventName(int type) {
  return type >= 0 && type < 128 ? MetaEventNames()[size_t(type)] : Undefined(type);
}

QString GetNoteName(int key) {
  // Limits the key to 0 to 255, so the remainder below can't be negative and index outside the
  // twelve names. Key 60 gives remainder 0 and quotient 5, hence "C5".
  key &= 0xFF;
  return Latin1(platform::kPitchClassNames[size_t(key % 12)]) + QString::number(key / 12);
}

}  // namespace midiseq
