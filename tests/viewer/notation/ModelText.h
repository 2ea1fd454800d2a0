#pragma once
// Short texts of model parts, so that table rows can state what they expect in one line.
#include <string>

#include "viewer/notation/MidiFile.h"

namespace model_text {

inline std::string Bytes(const clefwarden::TByteAry& value) {
  std::string out;
  for (uint8_t b : value) out += b == '\n' ? std::string("\\n") : std::string(1, char(b));
  return out;
}

// "track 1 i73 notes 96+96/0/60 ... lyrics 96/0:Twin ...": number, instrument, notes as
// start+duration/channel/note number, lyrics as start/channel:text.
inline std::string Track(const clefwarden::TMidiTrack& t) {
  std::string out =
      "track " + std::to_string(t.Number()) + " i" + std::to_string(t.Instrument()) + " notes";
  for (const auto& n : t.Notes())
    out += " " + std::to_string(n.StartTime) + "+" + std::to_string(n.Duration) + "/" +
           std::to_string(n.Channel) + "/" + std::to_string(n.NoteNumber);
  if (t.Lyrics()) {
    out += " lyrics";
    for (const auto& e : *t.Lyrics())
      out += " " + std::to_string(e.StartTime) + "/" + std::to_string(e.Channel) + ":" +
             Bytes(e.Value);
  }
  return out;
}

inline std::vector<std::string> Tracks(const clefwarden::TMidiFile& f) {
  std::vector<std::string> out;
  for (const auto& t : f.Tracks()) out.push_back(Track(t));
  return out;
}

// Each message as its text, "plain: " before one in the plain box and "close: " before one that
// closes the open file first.
inline std::vector<std::string> Messages(const clefwarden::TMidiFile& f) {
  std::vector<std::string> out;
  for (const auto& m : f.Messages()) {
    std::string s = m.Box == clefwarden::TMidiMessage::TBox::Plain ? "plain: " : "";
    if (m.CloseInvalidFirst) s += "close: ";
    out.push_back(s + m.Text.toStdString());
  }
  return out;
}

}  // namespace model_text
