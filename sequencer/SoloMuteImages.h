#pragma once
// A solo or mute button's state is its image: Solo 10 off, 9 on; Mute 11 sounding, 12 muted.

inline constexpr int kSoloOnImage = 9;
inline constexpr int kSoloOffImage = 10;
inline constexpr int kMuteOffImage = 11;
inline constexpr int kMuteOnImage = 12;
