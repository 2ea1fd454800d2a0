#pragma once
// Plug-ins from Debian's packages that the tests load, and a tone through an effect.
#include <QFileInfo>
#include <QString>
#include <vector>

#include "platform/audio/EffectInsert.h"
#include "tests/audio/AudioTestSupport.h"

namespace vst_test {

inline const QString kLspEqualizer =
    QStringLiteral("/usr/lib/vst/lsp-plugins/graph-equalizer-x16-stereo.so");
inline const QString kLspEqualizerMono =
    QStringLiteral("/usr/lib/vst/lsp-plugins/graph-equalizer-x16-mono.so");
inline const QString kZamEq2Vst2 = QStringLiteral("/usr/lib/vst/ZamEQ2-vst.so");
inline const QString kZamEq2Vst3 = QStringLiteral("/usr/lib/vst3/ZamEQ2.vst3");
inline const QString kZamCompX2Vst3 = QStringLiteral("/usr/lib/vst3/ZamCompX2.vst3");

inline bool Present(const QString& path) {
  return QFileInfo::exists(path);
}

// `blocks` blocks of 512 frames of a 1 kHz tone at -6 dBFS through `effect`; returns the output
// after the first `skip` blocks (the plug-in's settling time).
inline std::vector<float> ToneThrough(platform::audio::EffectInsert& effect, int blocks = 40,
                                      int skip = 20) {
  audio_test::ToneSource tone(1000, 0.5);
  std::vector<float> out;
  std::vector<float> block(2 * 512);
  for (int b = 0; b < blocks; ++b) {
    tone.Pull(block.data(), 512);
    effect.Process(block.data(), 512);
    if (b >= skip) out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

inline double LevelDb(const std::vector<float>& v, int channel = 0) {
  return audio_test::LevelDb(v, 2, channel, 1000, platform::audio::kChainRate);
}

}  // namespace vst_test
