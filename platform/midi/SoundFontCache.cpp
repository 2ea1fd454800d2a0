#include "platform/midi/SoundFontCache.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace platform::midi {

namespace {

namespace fs = std::filesystem;

// Raised whenever the copy's layout or decoding changes, so that older copies are made again.
constexpr int kConverterVersion = 1;
constexpr size_t kSampleHeaderSize = 46;
constexpr uint16_t kCompressedTypes = 0x30;  // 0x10: Ogg Vorbis
constexpr uint16_t kRomSample = 0x8000;
constexpr uint32_t kPadFrames = 46;  // zero frames after every sample, as SoundFont 2 asks
constexpr int kDecodeThreads = 2;
constexpr size_t kBatch = 64;  // samples decoded before they are written

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

struct Chunk {
  std::string id;
  const uint8_t* data = nullptr;  // the chunk's body, after its id and size
  uint32_t size = 0;
};

// The chunks one after another in `data`; false when one runs past the end. Odd sizes get no
// pad byte: compressed SoundFonts are written so, and the synthesizer reads them so.
bool SubChunks(const uint8_t* data, size_t size, std::vector<Chunk>& out) {
  size_t at = 0;
  while (at + 8 <= size) {
    Chunk c;
    c.id.assign(reinterpret_cast<const char*>(data + at), 4);
    c.size = Le32(data + at + 4);
    if (c.size > size - at - 8) return false;
    c.data = data + at + 8;
    out.push_back(c);
    at += 8 + size_t{c.size};
  }
  return true;
}

// The parts of a SoundFont file that the copy rewrites.
struct Font {
  std::vector<uint8_t> bytes;
  std::vector<Chunk> info;  // sub-chunks of the INFO list
  Chunk smpl;               // the sample data
  std::vector<Chunk> pdta;  // sub-chunks of the pdta list
  const Chunk* shdr = nullptr;
};

bool ReadFont(const std::string& path, Font& font, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open the SoundFont");
  in.seekg(0, std::ios::end);
  const auto length = static_cast<std::streamoff>(in.tellg());
  if (length < 12 || length > (std::streamoff{1} << 32)) return fail("not a SoundFont");
  font.bytes.resize(static_cast<size_t>(length));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(font.bytes.data()), length))
    return fail("cannot read the SoundFont");
  const uint8_t* b = font.bytes.data();
  if (std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "sfbk", 4) != 0)
    return fail("not a SoundFont");
  const size_t riff = std::min<size_t>(Le32(b + 4), font.bytes.size() - 8);
  std::vector<Chunk> top;
  if (riff < 4 || !SubChunks(b + 12, riff - 4, top)) return fail("damaged SoundFont");
  bool haveSmpl = false;
  for (const Chunk& list : top) {
    if (list.id != "LIST" || list.size < 4) continue;
    const std::string kind(reinterpret_cast<const char*>(list.data), 4);
    std::vector<Chunk> parts;
    if (!SubChunks(list.data + 4, list.size - 4, parts)) return fail("damaged SoundFont");
    if (kind == "INFO") font.info = parts;
    if (kind == "pdta") font.pdta = parts;
    if (kind == "sdta")
      for (const Chunk& c : parts)
        if (c.id == "smpl") {
          font.smpl = c;
          haveSmpl = true;
        }
  }
  for (const Chunk& c : font.pdta)
    if (c.id == "shdr") font.shdr = &c;
  if (font.info.empty() || !haveSmpl || !font.shdr || font.shdr->size % kSampleHeaderSize != 0)
    return fail("damaged SoundFont");
  return true;
}

// An Ogg Vorbis stream in memory, read through libsndfile as the synthesizer reads it.
struct MemoryFile {
  const uint8_t* data;
  sf_count_t size;
  sf_count_t at = 0;
};
sf_count_t MemLength(void* user) {
  return static_cast<MemoryFile*>(user)->size;
}
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  const sf_count_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->size : 0;
  m->at = std::clamp<sf_count_t>(base + offset, 0, m->size);
  return m->at;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, m->size - m->at);
  std::memcpy(ptr, m->data + m->at, static_cast<size_t>(n));
  m->at += n;
  return n;
}
sf_count_t MemTell(void* user) {
  return static_cast<MemoryFile*>(user)->at;
}

// The 16-bit mono frames of one compressed sample; empty when it does not decode.
std::vector<int16_t> DecodeSample(const uint8_t* data, size_t size) {
  MemoryFile file{data, static_cast<sf_count_t>(size)};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, nullptr, MemTell};
  SF_INFO info{};
  SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!sound) return {};
  std::vector<int16_t> frames;
  if (info.channels == 1 && info.frames > 0 && info.frames < (sf_count_t{1} << 28)) {
    frames.resize(static_cast<size_t>(info.frames));
    const sf_count_t got = sf_readf_short(sound, frames.data(), info.frames);
    if (got < info.frames) frames.clear();
  }
  sf_close(sound);
  return frames;
}

struct SampleHeader {
  uint8_t* record;  // its 46 bytes in the rewritten shdr chunk
  uint32_t start() const { return Le32(record + 20); }
  uint32_t end() const { return Le32(record + 24); }
  uint32_t loopStart() const { return Le32(record + 28); }
  uint32_t loopEnd() const { return Le32(record + 32); }
  uint16_t type() const { return Le16(record + 44); }
};

// The frames of sample `h` as the synthesizer would play them, and its loop relative to them.
struct Decoded {
  std::vector<int16_t> frames;
  uint32_t loopStart = 0;
  uint32_t loopEnd = 0;
};
Decoded DecodeOne(const Font& font, const SampleHeader& h) {
  Decoded d;
  const uint32_t start = h.start(), end = h.end();
  const size_t bytes = font.smpl.size;
  if (h.type() & kRomSample) return d;
  if (h.type() & kCompressedTypes) {
    // Start and end are byte offsets of the stream; the loop counts frames from its start.
    if (start < end && end <= bytes) d.frames = DecodeSample(font.smpl.data + start, end - start);
    d.loopStart = h.loopStart();
    d.loopEnd = h.loopEnd();
  } else {
    // A plain sample: frame offsets into the sample data, its loop counted the same way.
    if (start < end && end <= bytes / 2) {
      d.frames.resize(end - start);
      for (uint32_t i = 0; i < end - start; ++i)
        d.frames[i] = static_cast<int16_t>(Le16(font.smpl.data + 2 * (size_t{start} + i)));
    }
    d.loopStart = h.loopStart() - std::min(start, h.loopStart());
    d.loopEnd = h.loopEnd() - std::min(start, h.loopEnd());
  }
  const auto n = static_cast<uint32_t>(d.frames.size());
  d.loopStart = std::min(d.loopStart, n);
  d.loopEnd = std::min(d.loopEnd, n);
  return d;
}

bool WriteAll(std::FILE* f, const void* data, size_t size) {
  return size == 0 || std::fwrite(data, 1, size, f) == size;
}
bool WriteChunkHeader(std::FILE* f, const char* id, uint32_t size) {
  uint8_t h[8];
  std::memcpy(h, id, 4);
  Put32(h + 4, size);
  return WriteAll(f, h, 8);
}
bool WriteChunk(std::FILE* f, const Chunk& c, const uint8_t* body) {
  return WriteChunkHeader(f, c.id.c_str(), c.size) && WriteAll(f, body, c.size);
}
uint32_t ListSize(const std::vector<Chunk>& chunks) {
  uint32_t size = 4;
  for (const Chunk& c : chunks) size += 8 + c.size;
  return size;
}

// Decodes every sample in batches on a few threads and writes them in order, rewriting
// `headers` to their places in the new sample data.
bool WriteSamples(std::FILE* f, const Font& font, std::vector<SampleHeader>& headers,
                  uint32_t& frames) {
  const std::vector<int16_t> pad(kPadFrames, 0);
  frames = 0;
  for (size_t first = 0; first < headers.size(); first += kBatch) {
    const size_t count = std::min(kBatch, headers.size() - first);
    std::vector<Decoded> batch(count);
    std::atomic<size_t> next{0};
    auto work = [&] {
      for (size_t i; (i = next++) < count;) batch[i] = DecodeOne(font, headers[first + i]);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < kDecodeThreads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    for (size_t i = 0; i < count; ++i) {
      const Decoded& d = batch[i];
      SampleHeader& h = headers[first + i];
      const uint64_t after = uint64_t{frames} + d.frames.size() + kPadFrames;
      if (after > 0x7FFFFFFF) return false;
      Put32(h.record + 20, frames);
      Put32(h.record + 24, frames + static_cast<uint32_t>(d.frames.size()));
      Put32(h.record + 28, frames + d.loopStart);
      Put32(h.record + 32, frames + d.loopEnd);
      Put16(h.record + 44, static_cast<uint16_t>(h.type() & ~kCompressedTypes));
      // Samples are little-endian 16-bit, as on this machine.
      if (!WriteAll(f, d.frames.data(), d.frames.size() * 2) ||
          !WriteAll(f, pad.data(), pad.size() * 2))
        return false;
      frames = static_cast<uint32_t>(after);
    }
  }
  return true;
}

bool WriteCopy(std::FILE* f, const Font& font, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  // The rewritten sample headers: all but the closing record, which stays as it is.
  std::vector<uint8_t> shdr(font.shdr->data, font.shdr->data + font.shdr->size);
  std::vector<SampleHeader> headers;
  for (size_t at = 0; at + 2 * kSampleHeaderSize <= shdr.size(); at += kSampleHeaderSize)
    headers.push_back({shdr.data() + at});
  // A plain SoundFont 2.01 from here on.
  std::vector<std::vector<uint8_t>> infoBodies;
  for (const Chunk& c : font.info) {
    infoBodies.emplace_back(c.data, c.data + c.size);
    if (c.id == "ifil" && c.size >= 4) {
      Put16(infoBodies.back().data(), 2);
      Put16(infoBodies.back().data() + 2, 1);
    }
  }
  const uint32_t infoSize = ListSize(font.info);
  const uint32_t pdtaSize = ListSize(font.pdta);
  uint8_t head[12] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 's', 'f', 'b', 'k'};
  if (!WriteAll(f, head, 12) || !WriteChunkHeader(f, "LIST", infoSize) || !WriteAll(f, "INFO", 4))
    return fail("cannot write the copy");
  for (size_t i = 0; i < font.info.size(); ++i)
    if (!WriteChunk(f, font.info[i], infoBodies[i].data())) return fail("cannot write the copy");
  const long sdtaAt = std::ftell(f);
  uint32_t frames = 0;
  if (!WriteChunkHeader(f, "LIST", 0) || !WriteAll(f, "sdta", 4) ||
      !WriteChunkHeader(f, "smpl", 0) || !WriteSamples(f, font, headers, frames))
    return fail("cannot write the copy");
  if (!WriteChunkHeader(f, "LIST", pdtaSize) || !WriteAll(f, "pdta", 4))
    return fail("cannot write the copy");
  for (const Chunk& c : font.pdta)
    if (!WriteChunk(f, c, &c == font.shdr ? shdr.data() : c.data))
      return fail("cannot write the copy");
  // The sizes that are known only now.
  const uint32_t smplSize = frames * 2;
  const uint32_t sdtaSize = 4 + 8 + smplSize;
  const uint32_t riffSize = 4 + 8 + infoSize + 8 + sdtaSize + 8 + pdtaSize;
  uint8_t size[4];
  auto patch = [&](long at, uint32_t value) {
    Put32(size, value);
    return std::fseek(f, at, SEEK_SET) == 0 && WriteAll(f, size, 4);
  };
  if (!patch(4, riffSize) || !patch(sdtaAt + 4, sdtaSize) || !patch(sdtaAt + 16, smplSize))
    return fail("cannot write the copy");
  return true;
}

// The copy of `soundFont` in `folder`, named after the file it really is (not a link to it),
// with its size, modification time and the converter's version; `stem` starts every version's
// name.
std::string CopyPath(const std::string& soundFont, const std::string& folder, std::string& stem) {
  if (folder.empty()) return {};
  char* real = ::realpath(soundFont.c_str(), nullptr);
  if (!real) return {};
  const std::string source = real;
  std::free(real);
  struct stat st {};
  if (::stat(source.c_str(), &st) != 0) return {};
  stem = fs::path(source).stem().string() + "-";
  const std::string name =
      stem + std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) + "." +
      std::to_string(st.st_mtim.tv_nsec) + "-v" + std::to_string(kConverterVersion) + ".sf2";
  return (fs::path(folder) / name).string();
}

// Removes the copies of `stem`'s other versions, and pieces that a stopped writer left.
void RemoveOtherCopies(const std::string& folder, const std::string& stem,
                       const std::string& keep) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(stem, 0) == 0 && entry.path() != fs::path(keep)) fs::remove(entry.path(), ec);
  }
}

// Holds the cache folder's lock while it lives, when no other process has it.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) {
    fd_ = ::open((fs::path(folder) / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace

std::string DefaultSoundFontCacheFolder() {
  std::string base;
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] == '/')
    base = xdg;
  else if (home && home[0] == '/')
    base = std::string(home) + "/.cache";
  else
    return {};
  return (fs::path(base) / "Zentrillo72" / "soundfonts").string();
}

bool IsCompressedSoundFont(const std::string& path) {
  // The version comes first in the INFO list: RIFF, size, sfbk, LIST, size, INFO, ifil, 4, major.
  std::ifstream in(path, std::ios::binary);
  uint8_t b[36] = {};
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  return std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "sfbk", 4) == 0 &&
         std::memcmp(b + 12, "LIST", 4) == 0 && std::memcmp(b + 20, "INFO", 4) == 0 &&
         std::memcmp(b + 24, "ifil", 4) == 0 && Le16(b + 32) >= 3;
}

std::string DecodedCopyPath(const std::string& soundFont, const std::string& cacheFolder) {
  std::string stem;
  return CopyPath(soundFont, cacheFolder, stem);
}

bool WriteDecodedSoundFont(const std::string& compressed, const std::string& target,
                           std::string* error) {
  Font font;
  if (!ReadFont(compressed, font, error)) return false;
  const std::string part = target + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot create the copy";
    return false;
  }
  bool ok = WriteCopy(f, font, error);
  ok = ok && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
  ok = (std::fclose(f) == 0) && ok;
  std::error_code ec;
  if (ok) fs::rename(part, target, ec);
  if (!ok || ec) {
    if (ok && error) *error = "cannot rename the copy";
    fs::remove(part, ec);
    return false;
  }
  return true;
}

std::string SoundFontToLoad(const std::string& soundFont, const std::string& cacheFolder,
                            const std::function<void()>& beforeDecoding) {
  if (cacheFolder.empty() || !IsCompressedSoundFont(soundFont)) return soundFont;
  std::string stem;
  const std::string copy = CopyPath(soundFont, cacheFolder, stem);
  if (copy.empty()) return soundFont;
  std::error_code ec;
  if (fs::is_regular_file(copy, ec)) return copy;
  fs::create_directories(cacheFolder, ec);
  if (ec) return soundFont;
  const FolderLock lock(cacheFolder);
  if (!lock.Held()) return soundFont;  // another start is writing it
  if (fs::is_regular_file(copy, ec)) return copy;
  RemoveOtherCopies(cacheFolder, stem, copy);
  if (beforeDecoding) beforeDecoding();
  return WriteDecodedSoundFont(soundFont, copy, nullptr) ? copy : soundFont;
}

}  // namespace platform::midi
