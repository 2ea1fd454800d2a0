// Where each line of the project file comes from on the main window.
#include "project/ProjectGather.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QThread>

#include "platform/audio/WavePlayer.h"
#include "platform/core/Numbers.h"
#include "shell/UnitMain.h"
#include "song/NoteCells.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace project {

namespace {

int64_t Rounded(const ui::TTrackBar* bar, int64_t fallback) {
  return bar ? platform::Round(bar->Value()) : fallback;
}
int64_t Rounded(const ui::TSpinBox* box, int64_t fallback) {
  return box ? platform::Round(box->Value()) : fallback;
}
int32_t Index(const QComboBox* box, int32_t fallback) {
  return box ? box->currentIndex() : fallback;
}
QString SampleOf(const platform::audio::WavePlayer* player) {
  return player ? player->FileName() : QString();
}

void Settings(const TFormMain& f, ProjectValue& v) {
  for (int i = 0; i < 20; ++i)
    v.midiInputs[static_cast<size_t>(i)] = f.LBoxProp.value(1 + i, QStringLiteral("0"));
  v.midiOut = Index(f.CBoxMOut, -1);
  v.midiInstrument = Index(f.CBoxMInstr, -1);
  v.channel = Rounded(f.SpinBoxCh, v.channel);
  v.sampleRate = f.iSampleRate;
  v.bits = f.iBits;
  v.playDevice = Index(f.CBoxPlay, -1);
  v.recDevice = Index(f.CBoxRec, -1);
  v.lyricOffset = Rounded(f.TrackBarASync, 0);

  v.channelSelect = f.BtnChSelect && f.BtnChSelect->Tag == 1;
  v.velocityMode = f.BtnVelocity && f.BtnVelocity->Tag == 1;

  v.masterVolume = Rounded(f.TrackBarMVol, v.masterVolume);
  v.masterBalance = Rounded(f.TrackBarMBal, v.masterBalance);
  v.masterModulation = Rounded(f.TrackBarMMod, v.masterModulation);
  v.masterPitch = Rounded(f.TrackBarMPitch, v.masterPitch);

  v.lyricColor = Index(f.ColorBoxTxt, -1);
  v.lyricFontSize = Index(f.ComboBox1, -1);
  v.audioVolume = Rounded(f.TrackBarAVol, v.audioVolume);
  v.recordVolume = Rounded(f.TrackBarRecVol, v.recordVolume);
  for (int b = 1; b <= 10; ++b) v.eqBand[b] = Rounded(f.TrackBar[b], v.eqBand[b]);

  v.sample9 = SampleOf(f.ALWavePlayer9);
  v.sample10 = SampleOf(f.ALWavePlayer10);
  v.audioFile = f.sOrigFile;
  v.audioSolo = f.ItemSoloed(0);
  v.audioMute = f.ItemMuted(0);
  for (int t = 1; t <= 4; ++t) v.noteEntry[t] = f.SpBtnKeyBrd[t] && f.SpBtnKeyBrd[t]->IsPressed();
}

}  // namespace

ProjectValue GatherProject(const TFormMain& f) {
  Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
  ProjectValue v;
  Settings(f, v);
  v.Song = f.Song;
  return v;
}

}  // namespace project
