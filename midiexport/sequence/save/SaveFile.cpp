// Saving the sequence: the extension's container, its conversion and writer, the atomic save.
#include "midiexport/sequence/save/SaveFile.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "midiexport/sequence/model/MidiFileModel.h"
#include "platform/core/ReplaceFile.h"

namespace midiseq {

namespace {

struct ExtensionRow {
  const char* extension;
  FileKind kind;
};

const ExtensionRow kExtensions[] = {
    {".mid", {"smf", "mid", "mid"}},       {".midi", {"smf", "mid", "mid"}},
    {".kar", {"smf", "mid", "mid"}},       {".rmi", {"rmi", "mid", "mid"}},
    {".rmid", {"rmi", "mid", "mid"}},      {".mdi", {"smf", "mid", "mdi"}},
    {".xmi", {"xmi", "xmi", "xmi"}},       {".rol", {"rol", "rol", "rol"}},
    {".mus", {"mus", "mus", "mus"}},       {".ims", {"ims", "mus", "ims"}},
    {".cmf", {"cmf", "mid", "cmf"}},       {".sop", {"sop", "sop", "sop"}},
    {".sdb", {"herad", "herad", "herad"}}, {".agd", {"herad", "herad", "herad"}},
    {".m32", {"herad", "herad", "herad"}}, {".ha2", {"herad", "herad", "herad_v2"}},
    {".raw", {"raw", "mid", "mid"}},       {".syx", {"syx", "mid", "mid"}},
};

// Sets the event format when the kind's is `format`, and converts to each profile named that
// the kind's profile is. False when that conversion refused the sequence.
bool Prepare(MidiFileModel& m, const FileKind& kind, const char* format,
             std::initializer_list<const char*> profiles) {
  if (format && kind.EventFormat == format) m.EventFormat = format;
  for (const char* profile : profiles) {
    if (kind.Profile != profile) continue;
    m.ConvertEvents(profile);
    if (m.ConversionRefused()) return false;
  }
  return true;
}

// What the log calls the events of a profile.
QString ProfileName(const QByteArray& profile) {
  const std::pair<const char*, const char*> names[] = {
      {"mid", "Standard MIDI"},  {"mdi", "AdLib MDI"},     {"xmi", "Extended MIDI"},
      {"cmf", "Creative Music"}, {"rol", "AdLib ROL"},     {"mus", "AdLib MUS"},
      {"ims", "AdLib IMS"},      {"sop", "Sopepos' Note"}, {"herad", "Cryo HERAD"},
  };
  for (const auto& [key, name] : names)
    if (profile == key) return QLatin1String(name);
  return QStringLiteral("\"") + QString::fromLatin1(profile) + QStringLiteral("\"");
}

// The ROL, SOP and HERAD writers write the events as they stand, and no conversion leads into
// their profiles: events of any other profile would come out as bytes of another format.
bool FollowsProfile(MidiFileModel& m, const char* profile, const char* file) {
  if (m.EventProfile == profile) return true;
  m.AddLog(QStringLiteral("[-] ") + ProfileName(m.EventProfile) +
           QStringLiteral(" events cannot be saved as ") + QLatin1String(file) +
           QStringLiteral(": no conversion leads to that format."));
  return false;
}

// Converts the events as the container needs and runs its writer. False when the container
// has no writer here or the writer refused the sequence. The ROL and MUS writers take FileName
// to put their instrument banks beside the file.
bool WriteContainer(MidiFileModel& m, const FileKind& kind, QByteArray& F,
                    const QString& FileName) {
  const QByteArray& c = kind.Container;
  if (c == "smf") {
    return Prepare(m, kind, nullptr, {"mid", "mdi"}) && m.WriteMIDI(F);
  }
  if (c == "rmi") {
    return Prepare(m, kind, nullptr, {"mid"}) && m.WriteRMI(F);
  }
  if (c == "xmi") {
    return Prepare(m, kind, nullptr, {"xmi"}) && m.WriteXMI(F);
  }
  if (c == "cmf") {
    return Prepare(m, kind, nullptr, {"cmf"}) && m.WriteCMF(F);
  }
  if (c == "rol") {
    return Prepare(m, kind, nullptr, {"rol"}) && FollowsProfile(m, "rol", "an AdLib ROL file") &&
           m.WriteROL(F, FileName);
  }
  if (c == "mus") {
    return Prepare(m, kind, nullptr, {"mus"}) && m.WriteMUS(F, FileName);
  }
  if (c == "ims") {
    return Prepare(m, kind, "mus", {"ims"}) && m.WriteMUS(F, FileName);
  }
  if (c == "sop") {
    return Prepare(m, kind, "sop", {"sop"}) && FollowsProfile(m, "sop", "a Sopepos' Note file") &&
           m.WriteSOP(F);
  }
  if (c == "herad") {
    return Prepare(m, kind, "herad", {"herad", "herad_v2"}) &&
           FollowsProfile(m, "herad", "a Cryo HERAD file") && m.WriteHERAD(F);
  }
  if (c == "raw") {
    return Prepare(m, kind, "mid", {"mid"}) && m.WriteRaw(F);
  }
  if (c == "syx") return m.WriteSYX(F);
  return false;
}

// A message a player acts on: a channel message or a SysEx message. Names, tempo and the other
// meta events of a track are not counted as music lost.
bool IsMessage(const Command& e) {
  return (e.Status >= 0x80 && e.Status < 0xF0) || e.Status == 0xF0 || e.Status == 0xF7;
}

}  // namespace

void MidiFileModel::CountLeftOutTracks(int written, const char* file, const char* advice) {
  int left = 0;
  for (size_t t = 0; t < Chunks.size(); ++t) {
    if (int(t) == written) continue;
    const std::vector<Command>& data = Chunks[t].Data;
    left += std::any_of(data.begin(), data.end(), IsMessage);
  }
  LeftOutTracks = left;
  if (left == 0) return;
  const QString tracks =
      left == 1 ? QStringLiteral("1 other track with messages is left out")
                : QStringLiteral("%1 other tracks with messages are left out").arg(left);
  AddLog(QStringLiteral("[*] Warning: %1 holds one track: %2. %3")
             .arg(QLatin1String(file), tracks, QLatin1String(advice)));
}

QString FileExtension(const QString& fileName) {
  const QString last = fileName.mid(fileName.lastIndexOf(u'/') + 1);
  const qsizetype dot = last.lastIndexOf(u'.');
  if (dot < 0) return QString();
  QString ext = last.mid(dot);
  for (QChar& ch : ext)
    if (ch >= u'A' && ch <= u'Z') ch = QChar(ch.unicode() + (u'a' - u'A'));
  return ext;
}

std::optional<FileKind> FileKindOfExtension(const QString& extension) {
  for (const ExtensionRow& row : kExtensions)
    if (extension == QLatin1String(row.extension)) return row.kind;
  return std::nullopt;
}

bool MidiFileModel::SaveFile(const QString& FileName) {
  AddLog(QStringLiteral("[*] Saving to ") + FileName + QStringLiteral("..."));
  const int selected = TrkCh.ItemIndex;
  const FileKind kind = FileKindOfExtension(FileExtension(FileName))
                            .value_or(FileKind{Container, EventFormat, EventProfile});
  const QByteArray profile = EventProfile;
  const size_t tracks = Chunks.size();
  QByteArray stream;
  SaveError.clear();
  LeftOutTracks = 0;
  // A writer that stops where a value is missing leaves only the start of a file: a file that
  // no reader takes is not saved, and a file of that name stays as it was.
  const bool written = WriteContainer(*this, kind, stream, FileName);
  const bool saved = written && platform::ReplaceFile(FileName, stream, &SaveError);
  if (!saved)
    AddLog(QStringLiteral("[-] Save failed."));
  else if (LeftOutTracks > 0)
    AddLog(QStringLiteral("[+] Saved without %1 of the song's %2 tracks.")
               .arg(LeftOutTracks)
               .arg(Chunks.size()));
  else
    AddLog(QStringLiteral("[+] Saved."));

  // A conversion may have merged tracks or renamed them: the list shows them as they are now.
  if (EventProfile != profile || Chunks.size() != tracks) RefTrackList();
  SetTrkChIndex(selected);
  if (TrkCh.ItemIndex < 0 && !TrkCh.Items.isEmpty()) SetTrkChIndex(0);
  FillEvents(TrkCh.ItemIndex);
  CalculateEvnts();
  ChkButtons();
  return saved;
}

}  // namespace midiseq
