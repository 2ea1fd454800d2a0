#include "platform/vst/PluginFile.h"

#include <elf.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace platform::vst {

namespace {

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
constexpr char kArch[] = "x86_64-linux";
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
constexpr char kArch[] = "aarch64-linux";
#elif defined(__i386__)
constexpr int kMachine = EM_386;
constexpr char kArch[] = "i386-linux";
#else
#error "plug-in hosting: unknown machine"
#endif

#if UINTPTR_MAX == 0xffffffffffffffffu
using Ehdr = Elf64_Ehdr;
using Shdr = Elf64_Shdr;
using Sym = Elf64_Sym;
constexpr unsigned char kClass = ELFCLASS64;
inline unsigned SymType(unsigned char info) {
  return ELF64_ST_TYPE(info);
}
inline unsigned SymBind(unsigned char info) {
  return ELF64_ST_BIND(info);
}
#else
using Ehdr = Elf32_Ehdr;
using Shdr = Elf32_Shdr;
using Sym = Elf32_Sym;
constexpr unsigned char kClass = ELFCLASS32;
inline unsigned SymType(unsigned char info) {
  return ELF32_ST_TYPE(info);
}
inline unsigned SymBind(unsigned char info) {
  return ELF32_ST_BIND(info);
}
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kData = ELFDATA2LSB;
#else
constexpr unsigned char kData = ELFDATA2MSB;
#endif

// True when [offset, offset + size) lies inside a file of `length` bytes.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t length) {
  return offset <= length && size <= length - offset;
}

}  // namespace

bool ExportedFunctions(const QString& path, QStringList* names) {
  names->clear();
  QFileInfo info(path);
  if (!info.isFile()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const std::uint64_t length = static_cast<std::uint64_t>(file.size());
  if (length < sizeof(Ehdr)) return false;
  const uchar* data = file.map(0, file.size());
  if (!data) return false;

  Ehdr eh;
  std::memcpy(&eh, data, sizeof eh);
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != kClass ||
      eh.e_ident[EI_DATA] != kData || eh.e_type != ET_DYN || eh.e_machine != kMachine)
    return false;
  if (eh.e_shentsize != sizeof(Shdr) || eh.e_shnum == 0 ||
      !Inside(eh.e_shoff, std::uint64_t{eh.e_shnum} * sizeof(Shdr), length))
    return false;

  auto section = [&](unsigned i) {
    Shdr s;
    std::memcpy(&s, data + eh.e_shoff + std::uint64_t{i} * sizeof(Shdr), sizeof s);
    return s;
  };
  bool anyTable = false;
  for (unsigned i = 0; i < eh.e_shnum; ++i) {
    const Shdr sym = section(i);
    if (sym.sh_type != SHT_DYNSYM) continue;
    if (sym.sh_entsize != sizeof(Sym) || sym.sh_link >= eh.e_shnum ||
        !Inside(sym.sh_offset, sym.sh_size, length))
      return false;
    const Shdr str = section(sym.sh_link);
    if (str.sh_type != SHT_STRTAB || !Inside(str.sh_offset, str.sh_size, length)) return false;
    anyTable = true;
    const char* strings = reinterpret_cast<const char*>(data + str.sh_offset);
    const std::uint64_t count = sym.sh_size / sizeof(Sym);
    for (std::uint64_t k = 0; k < count; ++k) {
      Sym s;
      std::memcpy(&s, data + sym.sh_offset + k * sizeof(Sym), sizeof s);
      if (s.st_shndx == SHN_UNDEF || SymType(s.st_info) != STT_FUNC) continue;
      const unsigned bind = SymBind(s.st_info);
      if (bind != STB_GLOBAL && bind != STB_WEAK) continue;
      if (s.st_name >= str.sh_size) continue;
      const char* name = strings + s.st_name;
      const std::size_t room = static_cast<std::size_t>(str.sh_size - s.st_name);
      const std::size_t n = strnlen(name, room);
      if (n == room) continue;  // no terminator inside the table
      names->append(QString::fromLatin1(name, static_cast<qsizetype>(n)));
    }
  }
  return anyTable;
}

QString Vst3ArchFolder() {
  return QString::fromLatin1(kArch);
}

QString Vst3LibraryPath(const QString& path) {
  QFileInfo info(path);
  if (!info.isDir()) return path;
  QString base = info.fileName();
  if (base.endsWith(QStringLiteral(".vst3"), Qt::CaseInsensitive)) base.chop(5);
  return QDir(path).filePath(QStringLiteral("Contents/%1/%2.so").arg(Vst3ArchFolder(), base));
}

QString CheckVst2File(const QString& path) {
  QStringList names;
  if (!ExportedFunctions(path, &names))
    return QStringLiteral("not a shared object of this machine");
  if (!names.contains(QStringLiteral("VSTPluginMain")) && !names.contains(QStringLiteral("main")))
    return QStringLiteral("no VST 2 entry point");
  return {};
}

QString CheckVst3File(const QString& path) {
  const QString library = Vst3LibraryPath(path);
  QStringList names;
  if (!ExportedFunctions(library, &names))
    return QStringLiteral("no shared object of this machine at %1").arg(library);
  if (!names.contains(QStringLiteral("GetPluginFactory")))
    return QStringLiteral("no VST 3 factory");
  return {};
}

}  // namespace platform::vst
