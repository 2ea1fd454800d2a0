#include "shell/GeneralMidi.h"

#include "platform/core/GeneralMidiNames.h"

const QStringList& GeneralMidiProgramNames() {
  static const QStringList names = [] {
    QStringList list;
    int number = 1;
    for (std::string_view name : platform::kGeneralMidiPrograms)
      list << QStringLiteral("%1 %2").arg(number++).arg(
          QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    return list;
  }();
  return names;
}

const QStringList& InstrumentGroupNames() {
  static const QStringList groups{"1-8 Piano",
                                  "9-16 Percussion",
                                  "17-24 Organ",
                                  "25-32 Guitar",
                                  "33-40 Bass",
                                  "41-48 Strings",
                                  "49-56 Ensemble",
                                  "57-64 Brass",
                                  "65-72 Reed",
                                  "73-80 Pipe",
                                  "81-88 Synth Lead",
                                  "89-96 Synth Pad",
                                  "97-104 Synth Effects",
                                  "105-112 Ethnic",
                                  "113-120 Percussive",
                                  "121-128 Sound Effects"};
  return groups;
}
