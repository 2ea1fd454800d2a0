// The AdLib BNK instrument bank: a header, the name records in name order and the instrument
// records in instrument order, saved in one piece.
#include <algorithm>
#include <array>
#include <limits>

#include "midiexport/sequence/bytes/StreamBytes.h"
#include "midiexport/sequence/model/MidiFileModel.h"
#include "midiexport/sequence/rol/RolBytes.h"
#include "midiexport/sequence/text/Ansi.h"
#include "platform/core/ReplaceFile.h"

namespace midiseq {

namespace {

QByteArray BankBytes(const SongVarStore& vars, int count) {
  QByteArray F;
  AppendLE16(F, VarOr<uint16_t>(vars, QStringLiteral("BNK_Version"), 1));
  const QString signature =
      VarOr<QString>(vars, QStringLiteral("BNK_Signature"), QStringLiteral("ADLIB-"));
  rol::AppendField(F, ToAnsi(signature), 6);
  AppendLE16(F, VarOr<uint16_t>(vars, QStringLiteral("BNK_Used"), uint16_t(count)));
  AppendLE16(F, uint16_t(count));
  AppendLE32(F, 0);  // the name list
  AppendLE32(F, 0);  // the instrument data
  F.append(8, '\0');
  PatchLE32(F, 12, uint32_t(F.size()));

  std::vector<QString> names(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) vars.GetVar(NumberedKey("BNK_Name#", n), names[size_t(n)]);
  std::vector<QString> order = names;
  std::stable_sort(order.begin(), order.end(), [](const QString& a, const QString& b) {
    return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0;
  });
  for (const QString& name : order) {
    const int j = int(std::find(names.begin(), names.end(), name) - names.begin());
    AppendLE16(F, VarOr<uint16_t>(vars, NumberedKey("BNK_Idx#", j), 0));
    F.append(static_cast<char>(VarOr<uint8_t>(vars, NumberedKey("BNK_Flags#", j), 0)));
    rol::AppendField(F, ToAnsi(name), 9);
  }

  PatchLE32(F, 16, uint32_t(F.size()));
  for (int n = 0; n < count; ++n) {
    F.append(static_cast<char>(VarOr<uint8_t>(vars, NumberedKey("BNK_Perc#", n), 0)));
    F.append(static_cast<char>(VarOr<uint8_t>(vars, NumberedKey("BNK_Chan#", n), 0)));
    std::array<uint8_t, 28> data{};
    vars.GetVarBytes(NumberedKey("BNK_Data#", n), data);
    F.append(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
  }
  return F;
}

}  // namespace

bool MidiFileModel::WriteBNK(const QString& FileName) const {
  int count = 0;
  QString unused;
  while (SongVars.GetVar(NumberedKey("BNK_Idx#", count), unused)) ++count;
  if (count == 0 || count > std::numeric_limits<uint16_t>::max()) return false;
  const QByteArray bytes = BankBytes(SongVars, count);
  return platform::ReplaceFile(FileName, bytes);
}

}  // namespace midiseq
