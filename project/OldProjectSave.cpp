// Saving a project that was opened from an older project file back in that format. The file is
// small, so it is written at once on the GUI thread; a song the format cannot hold whole is
// saved in it only when the user agrees.
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>

#include "platform/audio/WavePlayer.h"
#include "project/OldProject.h"
#include "project/ProjectBaseline.h"
#include "project/ProjectLoad.h"
#include "project/ProjectShared.h"
#include "sequencer/lyrics/LyricsText.h"
#include "shell/UnitMain.h"
#include "song/NoteCells.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"

namespace {

// The file keeps the bar's position negated.
int32_t Negated(const ui::TTrackBar* bar) {
  return bar ? -bar->RoundedValue() : 0;
}

bool CellLost(const song::TNoteCells& cells, int n) {
  const uint32_t color = cells.Color(n);
  if (oldformat::CellLine(n) < 0) return color != song::EmptyColor(n);  // boxes g and h
  if (color == song::kSkyBlue) return true;                             // a rest, a silenced hit
  return song::IsNoteCell(n) && color == song::kFuchsia;                // a chord-track variant
}

}  // namespace

oldformat::OldProjectValue project::GatherOldProject(const TFormMain& f) {
  oldformat::OldProjectValue v;
  const song::TSettings& song = f.Song.Settings;
  v.root1 = song.melodic[1].root;
  v.key = song.melodic[1].key;
  v.width = static_cast<int32_t>(song.melodic[1].width);
  v.density = static_cast<int32_t>(song.melodic[1].density);
  v.repeat = song.repeat;
  v.tempo = song.tempo;
  v.audioVolume = Negated(f.TrackBarAVol);
  for (int t = 1; t <= 12; ++t)
    v.trackVolume[static_cast<size_t>(t)] = static_cast<int32_t>(-song.trackVolume[t]);
  for (int t = 1; t <= 4; ++t) v.instrument[static_cast<size_t>(t)] = song.Instrument(t);
  for (int t = 5; t <= 12; ++t) v.drumSound[static_cast<size_t>(t)] = song.drum[t].sound;
  v.audioFile = f.sOrigFile;
  // The note the track plays from, which a generator may have moved off its root box.
  for (int t = 2; t <= 4; ++t) v.root[static_cast<size_t>(t)] = f.Root[t];
  const song::TNoteCells& cells = f.Song.Cells;
  for (int n = 0; n < song::kCellCount; ++n) {
    if (oldformat::CellLine(n) < 0) continue;
    const auto i = static_cast<size_t>(n);
    const uint32_t color = cells.Color(n);
    if (song::IsNoteCell(n))
      v.note[i] = color == song::kLime ? cells.NoteNumber(n) : 0;
    else
      v.hit[i] = color == (n >= song::kMainCellCount ? song::kFuchsia : song::kAqua);
  }
  const auto encoding = static_cast<oldformat::TextEncoding>(f.OldProjEncoding);
  if (encoding <= oldformat::TextEncoding::Utf16BeSigned) v.encoding = encoding;
  return v;
}

QStringList project::LostInOldFormat(const TFormMain& f) {
  QStringList lost;
  auto add = [&lost](bool differs, const char* what) {
    if (differs) lost << QString::fromLatin1(what);
  };
  bool cells = false, rests = false;
  for (int n = 0; n < song::kCellCount; ++n) {
    if (!CellLost(f.Song.Cells, n)) continue;
    (oldformat::CellLine(n) < 0 ? cells : rests) = true;
  }
  add(cells, "boxes g and h");
  add(rests, "rests and chord-track cells");
  bool slots = false;
  for (int k = 1; k <= 60; ++k) slots = slots || f.Song.Slot[k].Box != (k <= 6 ? k : 0);
  add(slots, "the song arrangement");
  add((f.MemoATxt && !lyrics::MemoRows(*f.MemoATxt).isEmpty()) || !f.sTxtFileName.isEmpty(),
      "lyrics");
  bool samples = false;
  for (const platform::audio::WavePlayer* p : {f.ALWavePlayer9, f.ALWavePlayer10})
    samples = samples || (p && !p->FileName().isEmpty());
  add(samples, "samples");
  add(f.Song.Settings.delay != 1, "the delay");
  bool soloMute = false;
  for (int item = 0; item <= 12; ++item)
    soloMute = soloMute || f.ItemSoloed(item) || f.ItemMuted(item);
  add(soloMute, "solo and mute");
  bool pans = f.Song.Settings.ChannelPan(10) != 63,
       modulation = f.Song.Settings.ChannelModulation(10) != 0;
  for (int c = 1; c <= 4; ++c) {
    pans = pans || f.Song.Settings.ChannelPan(c) != 63;
    modulation = modulation || f.Song.Settings.ChannelModulation(c) != 0;
  }
  add(pans, "pans");
  add(modulation, "modulation");
  // The track volumes are kept; the percussion channel's own Vol bar is not.
  add(f.Song.Settings.ch10Volume != 126, "the percussion volume");
  bool eq = false;
  for (int b = 1; b <= 10; ++b) eq = eq || (f.TrackBar[b] && f.TrackBar[b]->RoundedValue() != 30);
  add(eq, "the equalizer");
  bool chords = false, keys = false;
  // The older format keeps no chord mode: what the song had when it was opened or last saved
  // comes back with it (nothing else can be told apart from a file of that format).
  const auto opened = project::OpenedChordTags(f);
  for (int t = 1; t <= 4; ++t)
    chords = chords || f.Song.Settings.melodic[t].chord != (opened ? (*opened)[t] : 0);
  const song::TSettings& song = f.Song.Settings;
  for (int t = 2; t <= 4; ++t) keys = keys || song.melodic[t].key != song.melodic[1].key;
  add(chords, "chord modes");
  add(keys, "the keys of tracks 2 to 4");
  const int64_t width = song.melodic[1].width, density = song.melodic[1].density;
  add(song.melodic[3].width != width || song.melodic[4].width != width ||
          song.melodic[4].density != density,
      "the widths and densities of tracks 3 and 4");
  bool drums = false;
  for (int t = 5; t <= 12; ++t)
    drums = drums || song.drum[t].sequence != 1 || song.drum[t].density != -20;
  add(drums, "the drum sequences and densities");
  add(f.TrackBarASync && f.TrackBarASync->RoundedValue() != 0, "the lyrics timing");
  add(f.TrackBarRecVol && f.TrackBarRecVol->RoundedValue() != 2000, "the recording volume");
  return lost;
}

void TFormMain::WriteOldProjFile() {
  Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
  const QString fileName = QFileInfo(sProjName).fileName();
  if (!project::LostInOldFormat(*this).isEmpty()) {
    AskQuestion(QStringLiteral("Project %1 is in the older format, which cannot keep boxes g and "
                               "h, the song arrangement, rests, lyrics, samples, the delay, solo "
                               "and mute, pans, modulation, the percussion volume, the equalizer, "
                               "chord modes, the keys of tracks 2 to 4, the widths and densities "
                               "of tracks 3 and 4, the drum sequences and densities, the lyrics "
                               "timing or the recording volume. Save it in the older format "
                               "anyway?")
                    .arg(fileName));
    if (DlgYes) {
      DlgYes = false;
    } else if (DlgNo) {
      DlgNo = false;
      SaveProjAs();  // the current format keeps the whole song
      return;
    } else {
      DlgCancel = false;
      DropProjectRequests();
      return;
    }
  }

  const oldformat::OldProjectValue value = project::GatherOldProject(*this);
  // A line break would add lines to the file and shift every value after it.
  for (const QString* text : {&value.audioFile, static_cast<const QString*>(&sProjName)}) {
    if (!project::HasLineBreak(*text)) continue;
    ui::Dialogs().ShowMessage(
        QStringLiteral("The project cannot be saved: the file name \"%1\" holds a line break.")
            .arg(QString(*text).replace(u'\r', u' ').replace(u'\n', u' ')));
    DropProjectRequests();
    return;
  }
  // Lines the window still gives as it did after the open are written as the file had them.
  const QStringList windowLines = oldformat::WriteOldProjectLines(value);
  const QStringList lines =
      project::KeepUnchangedLines(windowLines, project::OpenedLines(*this).get(), {0});
  QString error;
  const bool saved = oldformat::SaveOldProjectBytes(
      sProjName, oldformat::EncodeOldProject(lines, value.encoding), &error);
  project::DropCheckedReads(*this);  // a file checked before this save may be the one written
  if (saved) project::RememberSaved(*this, lines, windowLines);
  if (!saved) {
    ui::Dialogs().ShowMessage(
        QStringLiteral("Cannot create file \"%1\". %2").arg(sProjName, error));
    DropProjectRequests();
    return;
  }
  if (LblProj) LblProj->setText(QStringLiteral("Project : ") + fileName);
  ProjChange = false;
  if (WillOpenProj || WillCloseProj) {
    WillCloseProj = false;
    CloseProj();
  }
  if (WillCloseApp) SpBtnStopClick(SpBtnStop);
}
