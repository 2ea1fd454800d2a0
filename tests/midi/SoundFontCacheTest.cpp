// The decoded copy of the compressed General MIDI SoundFont: made once in the cache folder,
// found again while the source is unchanged, and sounding exactly as the source does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/midi/SoundFontCache.h"
#include "platform/midi/Synth.h"

namespace {

namespace fs = std::filesystem;
using platform::midi::BuiltinSynth;
using namespace std::chrono_literals;

const char* const kCompressed = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "zt-sfcache-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~Folder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return (fs::path(path_) / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path_))
      if (e.path().filename() != ".lock") names.push_back(e.path().filename().string());
    return names;
  }

 private:
  std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path, size_t at, size_t size) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(at));
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// Decoding the whole compressed font is the one long job here: about 20 s of one core in a
// plain build, several times that under the sanitizers on a loaded machine. The wait only
// bounds a load that never ends.
std::unique_ptr<BuiltinSynth> Loaded(const std::string& font, const std::string& cache) {
  platform::midi::Result error = platform::midi::kOk;
  auto synth = BuiltinSynth::Create(44100, font, error, {}, cache);
  if (synth) synth->WaitUntilLoaded(4min);
  return synth;
}

// A few seconds of several programs, held notes (their sample loops) and drums.
std::vector<float> Song(BuiltinSynth& synth) {
  const uint32_t messages[] = {0x00C0,   0x1AC1,   0x21C2,   0x5AC3,   0x643C90, 0x504091,
                               0x702892, 0x603093, 0x7F2499, 0x7F2A99, 0x702699};
  for (uint32_t m : messages) synth.SendShort(m);
  std::vector<float> out;
  std::vector<float> block(2 * 512);
  for (int i = 0; i < 400; ++i) {  // about 4.6 s
    if (i == 200) synth.SendShort(0x7F2499);
    synth.Render(block.data(), 512);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

double Energy(const std::vector<float>& v) {
  double e = 0;
  for (float x : v) e += double{x} * x;
  return e;
}

TEST(SoundFontCacheTest, TheCopyIsMadeOnceAndSoundsAsTheCompressedFontDoes) {
  if (access(kCompressed, R_OK) != 0) GTEST_SKIP() << "no compressed SoundFont installed";
  ASSERT_TRUE(platform::midi::IsCompressedSoundFont(kCompressed));
  Folder cache;
  ASSERT_FALSE(cache.path().empty());
  const std::string copy = platform::midi::DecodedCopyPath(kCompressed, cache.path());
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(fs::path(copy).parent_path(), fs::path(cache.path()));

  // A copy of another version of the same font, and a piece a stopped writer left: both go.
  const std::string stale = cache.File("MuseScore_General_Lite-1-2.3-v1.sf2");
  WriteBytes(stale, "old");
  WriteBytes(copy + ".part", "half");
  // A copy that does not load is dropped, and the font itself is loaded.
  WriteBytes(copy, "RIFF....sfbk damaged");
  auto direct = Loaded(kCompressed, cache.path());
  ASSERT_TRUE(direct);
  ASSERT_EQ(direct->State(), BuiltinSynth::LoadState::Ready);
  EXPECT_EQ(direct->LoadedFile(), kCompressed);
  EXPECT_FALSE(fs::exists(copy));

  // The next start makes the copy, and loads it.
  auto cached = Loaded(kCompressed, cache.path());
  ASSERT_TRUE(cached);
  ASSERT_EQ(cached->State(), BuiltinSynth::LoadState::Ready);
  EXPECT_EQ(cached->LoadedFile(), copy);
  EXPECT_EQ(cache.Names(), std::vector<std::string>{fs::path(copy).filename().string()});
  EXPECT_FALSE(platform::midi::IsCompressedSoundFont(copy));
  EXPECT_EQ(ReadBytes(copy, 0, 4), "RIFF");
  EXPECT_EQ(ReadBytes(copy, 8, 4), "sfbk");

  // Every sample, its loop and the presets are the same: the sound is too, to the bit.
  const std::vector<float> a = Song(*direct), b = Song(*cached);
  EXPECT_GT(Energy(a), 1.0);
  EXPECT_TRUE(a == b);

  // A later start finds the copy as it is and does not write it again.
  const auto written = fs::last_write_time(copy);
  EXPECT_EQ(platform::midi::SoundFontToLoad(kCompressed, cache.path()), copy);
  EXPECT_EQ(fs::last_write_time(copy), written);
}

TEST(SoundFontCacheTest, AChangedSourceGetsANewCopyName) {
  Folder dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string font = dir.File("Font.sf3");
  WriteBytes(font, "RIFF");
  const std::string first = platform::midi::DecodedCopyPath(font, dir.File("cache"));
  WriteBytes(font, "RIFF and more");
  const std::string longer = platform::midi::DecodedCopyPath(font, dir.File("cache"));
  fs::last_write_time(font, fs::last_write_time(font) - 1h);
  const std::string older = platform::midi::DecodedCopyPath(font, dir.File("cache"));
  EXPECT_NE(first, longer);
  EXPECT_NE(longer, older);
  EXPECT_EQ(fs::path(first).filename().string().rfind("Font-", 0), 0u);
  // A link is named after the file it leads to, so another font behind it gets its own copy.
  fs::create_symlink(font, dir.File("default.sf3"));
  EXPECT_EQ(platform::midi::DecodedCopyPath(dir.File("default.sf3"), dir.File("cache")), older);
  EXPECT_EQ(platform::midi::DecodedCopyPath(dir.File("missing.sf3"), dir.File("cache")), "");
  EXPECT_EQ(platform::midi::DecodedCopyPath(font, ""), "");
}

TEST(SoundFontCacheTest, ADamagedOrPlainFontIsLoadedAsItIs) {
  Folder dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string cache = dir.File("cache");
  // A plain font needs no copy.
  const std::string plain = "/usr/share/sounds/sf2/TimGM6mb.sf2";
  if (access(plain.c_str(), R_OK) == 0) {
    EXPECT_FALSE(platform::midi::IsCompressedSoundFont(plain));
    EXPECT_EQ(platform::midi::SoundFontToLoad(plain, cache), plain);
  }
  // A compressed font cut short: no copy, no piece of one, and the font itself is used.
  if (access(kCompressed, R_OK) == 0) {
    const std::string cut = dir.File("Cut.sf3");
    WriteBytes(cut, ReadBytes(kCompressed, 0, 1 << 20));
    ASSERT_TRUE(platform::midi::IsCompressedSoundFont(cut));
    std::string error;
    EXPECT_FALSE(platform::midi::WriteDecodedSoundFont(cut, dir.File("out.sf2"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(dir.File("out.sf2")));
    EXPECT_FALSE(fs::exists(dir.File("out.sf2.part")));
    EXPECT_EQ(platform::midi::SoundFontToLoad(cut, cache), cut);
    EXPECT_TRUE(fs::is_empty(cache) || fs::directory_iterator(cache)->path().filename() == ".lock");
  }
  // No cache folder: the font as it is.
  EXPECT_EQ(platform::midi::SoundFontToLoad(kCompressed, ""), kCompressed);
}

}  // namespace
