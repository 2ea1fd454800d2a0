#include "midiexport/edit/EditPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "midiexport/sequence/text/Ansi.h"

namespace midiedit {

void NumberField::SetRange(int64_t min, int64_t max) {
  Min = min;
  Max = std::max(min, max);
  Value = std::clamp(Value, Min, Max);
}

void NumberField::SetValue(int64_t v) {
  Value = std::clamp(v, Min, Max);
}

void NumberField::SetUnsigned(uint64_t v) {
  const auto top = uint64_t(std::numeric_limits<int64_t>::max());
  SetValue(v > top ? std::numeric_limits<int64_t>::max() : int64_t(v));
}

void NumberField::SetFloat(double v) {
  if (std::isnan(v)) return;
  if (v <= double(Min)) {
    Value = Min;
  } else if (v >= double(Max)) {
    Value = Max;
  } else {
    SetValue(int64_t(std::nearbyint(v)));
  }
}

bool ListField::SetItemIndex(int index) {
  const int before = ItemIndex;
  ItemIndex = Items.isEmpty() ? -1 : std::clamp(index, 0, int(Items.size()) - 1);
  return ItemIndex != before;
}

void ListField::Refill(const QStringList& items) {
  Items = items;
  if (ItemIndex >= Items.size()) ItemIndex = -1;
}

void ListField::Clear() {
  Items.clear();
  ItemIndex = -1;
}

namespace {

QStringList Numbered(int from, int to) {
  QStringList items;
  for (int i = from; i <= to; ++i) items << QString::number(i);
  return items;
}

QStringList Operators() {
  return {QStringLiteral("any"), QStringLiteral("="),  QStringLiteral("!="), QStringLiteral(">"),
          QStringLiteral("<"),   QStringLiteral(">="), QStringLiteral("<=")};
}

}  // namespace

EditPanel::EditPanel() {
  Chn.Items = Numbered(1, 16);
  Chn.ItemIndex = 0;
  EType.Items = {QStringLiteral("Note On"),          QStringLiteral("Note Off"),
                 QStringLiteral("Pitch Bend"),       QStringLiteral("Program Change"),
                 QStringLiteral("Control Change"),   QStringLiteral("Key Pressure"),
                 QStringLiteral("Channel Pressure"), QStringLiteral("System")};
  EType.ItemIndex = 0;
  FChn.Items = QStringList{QStringLiteral("any")} + Numbered(1, 16);
  FChn.ItemIndex = 0;
  for (ListField* op : {&ETickOp, &EVal1Op, &EVal2Op}) {
    op->Items = Operators();
    op->ItemIndex = 0;
  }
  DResPPQN.Checked = true;
}

void EditPanel::CheckMType(int k) {
  if (k < 0 || k >= int(MType.size())) return;
  for (size_t i = 0; i < MType.size(); ++i) MType[i].Checked = int(i) == k;
}

int KeyIndex(int key, int chn) {
  return chn == 9 ? key : 127 - key;
}

int KeyOfIndex(int index, int chn) {
  return chn == 9 ? index : 127 - index;
}

QString KeyMessage(int64_t keyVal) {
  if (keyVal >= -128 && keyVal <= -1) return QStringLiteral("flat(s)");
  if (keyVal == 0) return QStringLiteral("Key of D");
  if (keyVal >= 1 && keyVal <= 127) return QStringLiteral("sharp(s)");
  return {};
}

HexViews MakeHexViews(const std::vector<uint8_t>& bytes) {
  HexViews v;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = bytes[i];
    v.Hex += QStringLiteral("%1").arg(b, 2, 16, QChar(u'0')).toUpper();
    v.Chars +=
        (b < 32 || b == 127) ? QStringLiteral(".") : midiseq::FromAnsi(QByteArray(1, char(b)));
    if (i % 8 == 7) {
      v.Hex += u'\n';
      v.Chars += u'\n';
    } else {
      v.Hex += u' ';
    }
  }
  if (v.Hex.endsWith(u'\n')) v.Hex.chop(1);
  if (v.Chars.endsWith(u'\n')) v.Chars.chop(1);
  return v;
}

namespace {

// The column of a text position within its line.
int ColumnOf(const QString& text, int pos) {
  if (pos == 0) return 0;  // a negative start would search from the end
  const int lineStart = int(text.lastIndexOf(u'\n', pos - 1)) + 1;
  return pos - lineStart;
}

// Both rules move the caret one position on: past a separating space to the pair after it, or
// past the line break to the next line's start.
int OnePositionOn(const QString& text, int pos) {
  return std::min(pos + 1, int(text.size()));
}

}  // namespace

int HexMemoCaret(const QString& text, int pos) {
  if (pos < 0 || pos > text.size()) return pos;
  const int x = ColumnOf(text, pos);
  const bool separator = x >= 2 && x <= 20 && x % 3 == 2;
  return separator || x == 23 ? OnePositionOn(text, pos) : pos;
}

int CharMemoCaret(const QString& text, int pos) {
  if (pos < 0 || pos > text.size()) return pos;
  return ColumnOf(text, pos) == 8 ? OnePositionOn(text, pos) : pos;
}

}  // namespace midiedit
