#pragma once
// The instrument names: the 128 General MIDI Level 1 programs, then "Percussion" at 128.
#include <array>
#include <string_view>

namespace clefwarden {

constexpr int kPercussionInstrument = 128;

extern const std::array<std::string_view, 129> kInstrumentNames;

}  // namespace clefwarden
