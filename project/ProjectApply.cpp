// A project value taken into the main window: the song's part goes into the window's song, and
// the controls then show it in the order the file holds the lines, each control's handler
// applying its value as it changes (a volume to the mixer, a root to its track's notes); the
// window's own settings go to their controls the same way.
#include "project/ProjectApply.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>
#include <algorithm>

#include "platform/audio/WavePlayer.h"
#include "project/ProjectBaseline.h"
#include "project/StoredControls.h"
#include "project/format/CellColors.h"
#include "project/format/ProjectFiles.h"
#include "sequencer/lyrics/LyricsText.h"
#include "shell/UnitMain.h"
#include "song/NoteCells.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace project {

namespace {

// The song's part of the value, written whole before the controls show it; a preset brings only
// its drum tracks, their volumes and channel 10's volume.
void TakeSong(song::TSettings& s, const song::TSettings& from, bool beat) {
  if (!beat) {
    s = from;
    return;
  }
  s.drum = from.drum;
  s.ch10Volume = from.ch10Volume;
  for (int t = 5; t <= 12; ++t) s.trackVolume[t] = from.trackVolume[t];
}

// The controls below show the file's values, which a control's handler applies as it changes;
// the song then keeps what the control shows. A value is taken from the file, not from the
// song, since a handler may write its neighbours' values too.
void TempoAndPrograms(TFormMain& f, const ProjectValue& v) {
  song::TSettings& s = f.Song.Settings;
  SetBar(f.TrackBarASync, v.lyricOffset);
  s.tempo = Shown(f.UpDownBPM, v.Song.Settings.tempo);
  f.UpdateBPM();
  // Programs are data bytes: one above 127 is no program.
  for (int c = 1; c <= 16; ++c) f.iChInstr[c] = s.programs[c] <= 127 ? s.programs[c] : 0;
  f.KeepSongPrograms();
  if (f.BtnVelocity) {
    f.BtnVelocity->SetIsPressed(v.velocityMode);
    f.BtnVelocity->Tag = v.velocityMode ? 1 : 0;
    f.Velocity();
  }
  for (int c = 1; c <= 4; ++c)
    f.SetTrackVelocity(c, std::min<uint8_t>(v.Song.Settings.trackVelocity[c], 127));
}

void ChannelsAndVolumes(TFormMain& f, const ProjectValue& v) {
  song::TSettings& s = f.Song.Settings;
  for (int c = 1; c <= 4; ++c) {
    s.pan[c] = Clamped<int16_t>(s.pan[c], 0, 127);
    s.modulation[c] = Clamped<int16_t>(s.modulation[c], 0, 16383);
  }
  s.ch10Pan = Clamped<int16_t>(s.ch10Pan, 0, 127);
  s.ch10Modulation = Clamped<int16_t>(s.ch10Modulation, 0, 16383);
  if (SetIndex(f.ColorBoxTxt, v.lyricColor)) f.ColorBoxTxtChange(f.ColorBoxTxt);
  if (SetIndex(f.ComboBox1, v.lyricFontSize)) f.ComboBox1Change(f.ComboBox1);
  if (f.TrackBarAVol) {
    SetBar(f.TrackBarAVol, v.audioVolume);
    f.TrackBarAVolChange(f.TrackBarAVol);
  }
}

// The levels follow once solo and mute are shown.
void TrackVolumes(TFormMain& f, const ProjectValue& v, int first, int last) {
  for (int t = first; t <= last; ++t)
    f.Song.Settings.trackVolume[t] = Shown(f.TrackBarVol[t], v.Song.Settings.trackVolume[t]);
}

void RecordingEqualizerRepeat(TFormMain& f, const ProjectValue& v) {
  if (f.TrackBarRecVol) {
    SetBar(f.TrackBarRecVol, v.recordVolume);
    f.TrackBarRecVolChange(f.TrackBarRecVol);
  }
  for (int b = 1; b <= 10; ++b) {
    if (!f.TrackBar[b]) continue;
    SetBar(f.TrackBar[b], v.eqBand[b]);
    f.TrackBar1Change(f.TrackBar[b]);
  }
  f.ShowRepeatAndDelay();
}

void Sample(TFormMain& f, int track, const QString& path) {
  if (f.SpBtnCloseWave[track]) f.SpBtnCloseAClick(f.SpBtnCloseWave[track]);
  if (path.isEmpty()) return;
  platform::audio::WavePlayer* player = track == 9 ? f.ALWavePlayer9 : f.ALWavePlayer10;
  if (!QFileInfo(path).isFile() || !player) {
    ui::Dialogs().ShowMessage(
        QStringLiteral("File %1 could not be found!").arg(QFileInfo(path).fileName()));
    return;
  }
  player->SetFileName(path);
  if (!player->Open()) {
    const QString error = player->ErrorText();
    player->SetFileName({});
    ui::Dialogs().ShowMessage(error);
    return;
  }
  if (f.LblWave[track]) f.LblWave[track]->setText(QFileInfo(path).fileName());
}

void AudioFile(TFormMain& f, const QString& path) {
  f.sNewAFile = path;
  if (path.isEmpty()) return;
  if (!QFileInfo(path).isFile()) {
    ui::Dialogs().ShowMessage(QStringLiteral("Audio file could not be found!"));
    return;
  }
  const QString ext = QStringLiteral(".") + QFileInfo(path).suffix().toLower();
  static const QStringList kAudio = {".wav", ".wave", ".wma", ".mp3", ".ogg"};
  f.sExt1 = ext;
  if (kAudio.contains(ext)) {
    f.sNewExt1 = ext;
    f.WillOpenA = true;
    f.SpBtnCloseAClick(f.SpBtnCloseA);
  } else {
    f.sOrigFile.clear();
    ui::Dialogs().ShowMessage(QStringLiteral("Invalid audio file format."));
  }
}

// The lyrics line is only where the text is read from: the song's own lyrics file is the one
// beside its project, so a later save never writes into a snapshot or another song's folder.
void LyricsFile(TFormMain& f, const QString& source, const QString& projectName) {
  QPlainTextEdit* memo = f.MemoATxt;
  if (source.isEmpty()) {
    f.sTxtFileName.clear();
    if (!f.PlayAKar) {
      if (memo) memo->clear();
      f.TextModified = false;
    }
    return;
  }
  f.sTxtFileName = projectName.isEmpty() ? source : LyricsPathFor(projectName);
  QStringList rows;
  lyrics::TextEncoding encoding = lyrics::TextEncoding::Utf8;
  // A file that is there but cannot be read is told apart from one that is not there: its
  // reason is shown, and no save may replace or remove it.
  QString reason;
  if (QFileInfo::exists(source)) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
      reason = file.errorString();
    else if (QFileInfo(source).isDir())
      reason = QStringLiteral("It is a folder.");
    else if (file.read(1), file.error() != QFileDevice::NoError)
      reason = file.errorString();
  }
  const bool read =
      reason.isEmpty() && QFileInfo(source).isFile() && lyrics::LoadRows(source, rows, encoding);
  if (!read && reason.isEmpty() && QFileInfo::exists(source))
    reason = QStringLiteral("Its text could not be read.");
  if (memo) {
    if (read)
      lyrics::SetMemoRows(*memo, rows);
    else
      memo->clear();
  }
  if (read) f.LyricsEncoding = static_cast<int>(encoding);
  f.TextModified = false;
  if (read) return;
  if (reason.isEmpty()) {
    ui::Dialogs().ShowMessage(QStringLiteral("Lyrics file could not be found!"));
    return;
  }
  RememberUnreadableLyrics(f, source);
  ui::Dialogs().ShowMessage(QStringLiteral("Lyrics file \"%1\" could not be read. %2")
                                .arg(QFileInfo(source).fileName(), reason));
}

void MelodicTracks(TFormMain& f, const ProjectValue& v) {
  for (int t = 1; t <= 4; ++t) {
    const song::MelodicTrack& from = v.Song.Settings.melodic[t];
    song::MelodicTrack& m = f.Song.Settings.melodic[t];
    m.root = Shown(f.CBoxRoot[t], from.root);
    m.key = Shown(f.CBoxKey[t], from.key);
    f.ShowChordSetting(t);
    // Tracks 2 and 3 have no density box, track 2 no width box.
    m.density = Shown(f.SpinDens[t], from.density);
    m.width = Shown(f.SpinWidth[t], from.width);
  }
}

void DrumTracks(TFormMain& f, const ProjectValue& v) {
  for (int t = 5; t <= 12; ++t) {
    const song::DrumTrack& from = v.Song.Settings.drum[t];
    song::DrumTrack& d = f.Song.Settings.drum[t];
    d.sound = Shown(f.CBoxDrum[t], from.sound);
    EnableSoundBox(f, t);
    d.sequence = Shown(f.SpinSeq[t], from.sequence);
    d.density = Shown(f.SpinDens[t], from.density);
  }
}

// Every colour goes through the matcher, in the order of the file's lines; a preset leaves the
// cells of tracks 1 to 4 alone.
void Cells(TFormMain& f, const ProjectValue& v, bool beat) {
  song::TNoteCells& cells = f.Song.Cells;
  for (int n = 0; n < kCells; ++n) {
    if (beat && HasNote(n)) continue;
    ClrNum = v.Song.Cells.Color(n);
    MatchCellColor();
    cells.SetColor(n, CellClr);
    if (!HasNote(n)) continue;
    cells.SetNote(n, v.Song.Cells.NoteNumber(n));
    cells.SetKey(n, v.Song.Cells.Key(n));
  }
}

void Slots(TFormMain& f, const ProjectValue& v) {
  for (int k = 1; k <= 60; ++k) {
    const song::TSlot& s = v.Song.Slot[k];
    f.Song.Slot[k].Led = s.Led;
    // Slot 1 always plays a box: one saved empty plays box 1.
    f.Song.Slot[k].Box = s.Box > 0 ? s.Box : (k == 1 ? 1 : 0);
  }
  f.RepaintSlotLights();
}

}  // namespace

void ApplyProject(TFormMain& f, const ProjectValue& v, const ApplyMode& mode) {
  Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
  const bool beat = mode.beat;
  // The audio file's solo and mute are the window's; a preset leaves them as they are.
  const bool audioSolo = beat ? f.ItemSoloed(0) : v.audioSolo;
  const bool audioMute = beat ? f.ItemMuted(0) : v.audioMute;
  TakeSong(f.Song.Settings, v.Song.Settings, beat);
  if (!beat) TempoAndPrograms(f, v);
  f.Song.Settings.ch10Volume = Clamped<int16_t>(f.Song.Settings.ch10Volume, 0, 127);
  if (!beat) {
    ChannelsAndVolumes(f, v);
    TrackVolumes(f, v, 1, 4);
  }
  TrackVolumes(f, v, 5, 12);
  if (!beat) RecordingEqualizerRepeat(f, v);
  Sample(f, 9, v.sample9);
  Sample(f, 10, v.sample10);
  if (!beat) {
    AudioFile(f, v.audioFile);
    LyricsFile(f, v.lyricsFile, mode.projectName);
    MelodicTracks(f, v);
  }
  DrumTracks(f, v);
  f.ShowSoloAndMute(audioSolo, audioMute);
  Cells(f, v, beat);
  Slots(f, v);
}

void ApplyChannelSelect(TFormMain& f, const ProjectValue& v) {
  if (!f.BtnChSelect) return;
  f.BtnChSelect->SetIsPressed(v.channelSelect);
  f.BtnChSelect->Tag = v.channelSelect ? 1 : 0;
  f.EnableBtns();
}

void ApplySample(TFormMain& f, int track, const QString& path) {
  Sample(f, track, path);
}

}  // namespace project
