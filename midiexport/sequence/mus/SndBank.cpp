#include "midiexport/sequence/mus/SndBank.h"

#include <array>

#include "midiexport/sequence/text/Ansi.h"
#include "platform/core/ReplaceFile.h"

namespace midiseq {

namespace {

constexpr int kNameBytes = 8;
constexpr int kNameField = 9;
constexpr int kWordsPerInstrument = 28;
// The data offset 9 * n + 6 is a 16-bit field: more instruments would point it astray.
constexpr int kMostInstruments = (0xFFFF - 6) / kNameField;

}  // namespace

namespace adlib {

void AppendNameField(QByteArray& s, const QString& name, int textBytes, int fieldBytes) {
  const QByteArray text = ToAnsi(name).left(textBytes);
  s.append(text);
  s.append(QByteArray(fieldBytes - text.size(), '\0'));
}

int CountNumberedKeys(const SongVarStore& vars, std::initializer_list<const char*> prefixes,
                      int limit) {
  int n = 0;
  QString unused;
  for (; n < limit; ++n)
    for (const char* prefix : prefixes)
      if (!vars.GetVar(NumberedKey(prefix, n), unused)) return n;
  return n;
}

}  // namespace adlib

QByteArray BuildSndBank(const SongVarStore& vars) {
  const int n = adlib::CountNumberedKeys(vars, {"SND_Name#", "SND_Data#"}, kMostInstruments);
  if (n == 0) return {};
  uint16_t version = 1;
  if (!vars.GetVar(QStringLiteral("SND_Version"), version)) version = 1;
  QByteArray bank;
  AppendLE16(bank, version);
  AppendLE16(bank, uint16_t(n));
  AppendLE16(bank, uint16_t(kNameField * n + 6));
  for (int i = 0; i < n; ++i) {
    QString name;
    vars.GetVar(NumberedKey("SND_Name#", i), name);
    adlib::AppendNameField(bank, name, kNameBytes, kNameField);
  }
  for (int i = 0; i < n; ++i) {
    std::array<uint16_t, kWordsPerInstrument> words{};
    vars.GetVarWords(NumberedKey("SND_Data#", i), words);
    for (uint16_t w : words) AppendLE16(bank, w);
  }
  return bank;
}

bool WriteSNDBank(const QString& FileName, const SongVarStore& vars) {
  const QByteArray bank = BuildSndBank(vars);
  if (bank.isEmpty()) return false;
  return platform::ReplaceFile(FileName, bank);
}

QString SndBankFileName(const QString& FileName) {
  const qsizetype lastPart = FileName.lastIndexOf(u'/') + 1;
  const qsizetype dot = FileName.lastIndexOf(u'.');
  const QString base = dot >= lastPart ? FileName.left(dot) : FileName;
  return base + QStringLiteral(".snd");
}

}  // namespace midiseq
