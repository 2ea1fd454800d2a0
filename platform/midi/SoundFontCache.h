#pragma once
// A decoded copy of a compressed SoundFont (.sf3, Ogg Vorbis samples) kept in the user's cache
// folder, so that the synthesizer loads plain 16-bit samples in a fraction of a second instead
// of decoding every sample at each start. The copy holds exactly the samples the synthesizer
// would decode itself (the same decoder, the same 16-bit output), so nothing sounds different.
//
// The copy's name carries the source's size and modification time and the converter's version:
// a changed or replaced source font gets a new copy and the old one is removed. A copy is
// written under a temporary name, flushed to disk and renamed, so a reader never sees half a
// file; one process writes at a time (a lock file), another meanwhile uses the source itself.
// Everything here runs on the synthesizer's loader thread; nothing touches Qt.
#include <cstdint>
#include <functional>
#include <string>

namespace platform::midi {

// `$XDG_CACHE_HOME/Zentrillo72/soundfonts`, else `$HOME/.cache/Zentrillo72/soundfonts`; empty
// when neither variable gives an absolute folder.
std::string DefaultSoundFontCacheFolder();

// True when `path` is a SoundFont whose samples are compressed (version 3 in its header).
bool IsCompressedSoundFont(const std::string& path);

// Where the decoded copy of `soundFont` lives in `cacheFolder`; empty when the source cannot be
// looked at.
std::string DecodedCopyPath(const std::string& soundFont, const std::string& cacheFolder);

// Writes `target` as a plain SoundFont 2 with the samples of `compressed` decoded; false (and
// `error` set, `target` untouched) when the source is damaged or the file cannot be written.
bool WriteDecodedSoundFont(const std::string& compressed, const std::string& target,
                           std::string* error);

// The file the synthesizer should load for `soundFont`: its decoded copy when one is there or
// can be made now, else `soundFont` itself (plain fonts, no cache folder, a copy being written
// by another process, a failed write). `beforeDecoding` runs first when a copy is made.
std::string SoundFontToLoad(const std::string& soundFont, const std::string& cacheFolder,
                            const std::function<void()>& beforeDecoding = {});

}  // namespace platform::midi
