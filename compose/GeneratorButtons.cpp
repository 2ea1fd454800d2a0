// The pattern generators' buttons and settings on the rows of tracks 1 to 4 and the drum
// randomizers' on the rows of tracks 5 to 12, and their handlers: each takes its track's
// settings, runs its generator on the window's grid and ends as every edit does.
#include <QBoxLayout>
#include <algorithm>
#include <climits>

#include "compose/TrackHelpers.h"
#include "compose/WindowGrid.h"
#include "compose/generators/Bass.h"
#include "compose/generators/Chords.h"
#include "compose/generators/DrumPattern.h"
#include "compose/generators/GeneratorRules.h"
#include "compose/generators/Melody.h"
#include "compose/generators/Pick.h"
#include "platform/core/Numbers.h"
#include "shell/UnitMain.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"

namespace gen = compose::generators;

namespace {

constexpr int kRandomizeImage = 21;

// The name has to match the one TrackRowName builds in ComposeControls.cpp. A missing row, or one
// without a box layout, gives null, and the callers then make no controls for that track.
QBoxLayout* TrackRowLayout(QWidget* parent, int track) {
  auto* row = parent->findChild<QWidget*>(QStringLiteral("PanelTr%1Controls").arg(track));
  return row ? qobject_cast<QBoxLayout*>(row->layout()) : nullptr;
}

// The button is appended, so the order of the calls is the order on screen. Attaching the click
// handler is left to the caller.
ui::TSpeedButton* GeneratorButton(QBoxLayout* row, const QString& name, const QString& text,
                                  const QString& hint, int track) {
  auto* b = new ui::TSpeedButton(row->parentWidget(), name);
  b->setText(text);
  b->setToolTip(hint);
  b->Tag = track;
  row->addWidget(b);
  return b;
}

// The setting boxes of track t keep their values in the song.
void KeepSettings(TFormMain& f, int t) {
  auto value = [](const ui::TSpinBox* box) { return platform::Round(box->Value()); };
  song::TSettings& s = f.Song.Settings;
  // A box that was not made leaves its stored value alone: track 2 has neither box and track 3 no
  // density, so a change of track 3's width arrives here with SpinDens[3] null.
  if (t <= 4) {
    if (f.SpinWidth[t]) s.melodic[t].width = value(f.SpinWidth[t]);
    if (f.SpinDens[t]) s.melodic[t].density = value(f.SpinDens[t]);
    return;
  }
  if (f.SpinSeq[t]) s.drum[t].sequence = value(f.SpinSeq[t]);
  if (f.SpinDens[t]) s.drum[t].density = value(f.SpinDens[t]);
}

// The range is set before the value, because a spin box clamps a value to the range it has at that
// moment. No handler is attached yet, so the start value is not written to the song from here.
ui::TSpinBox* SettingBox(QBoxLayout* row, const QString& name, const QString& hint, int min,
                         int max, int value, int track) {
  auto* box = new ui::TSpinBox(row->parentWidget(), name);
  box->setRange(min, max);
  box->setSingleStep(1);
  box->SetValue(value);
  box->setToolTip(hint);
  box->AcceptsWheel = false;
  box->Tag = track;
  row->addWidget(box);
  return box;
}

// The generators of tracks 1 to 4 take their settings from the song, which the track's root,
// key and setting boxes write; each generator clamps what it takes.
const song::MelodicTrack& SongTrack(const TFormMain& f, int track) {
  return f.Song.Settings.melodic[track];
}
// Narrows without wrapping: 3000000000 becomes 2147483647, which a generator's own clamp can then
// bring into range, while a plain cast could make it negative.
int Setting(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// The frame every generator runs in: the track silenced and cleared through its Reset button,
// the generator on the window's grid, then the edit's end with every melodic channel silenced.
template <class Generate>
void GenerateTrack(TFormMain& f, int track, Generate generate) {
  // Reset ends with an EditSignal of its own on the emptied track; the one at the end of this
  // function follows the finished notes. The callers read their settings inside generate, and so
  // after the reset.
  f.WriteUndoProj = false;
  f.StopTrack(track);
  f.SpBtnReset1Click(f.SpBtnReset[track]);
  compose::WindowGrid grid(f);
  generate(grid);
  f.ProjChange = true;
  f.NotesOffCh1to4();
  f.EditSignal();
}

}  // namespace

void TFormMain::CreateGeneratorControls(QWidget* parent) {
  const QString widthHint = QStringLiteral("Scale width");
  if (QBoxLayout* row = TrackRowLayout(parent, 1)) {
    SpBtnMel = GeneratorButton(row, QStringLiteral("SpBtnMel"), QStringLiteral("Melody"),
                               QStringLiteral("Randomize"), 1);
    SpBtnMel->OnClick = [this](QObject* s) { SpBtnMelClick(s); };
    // Limits and start value come from the generator's settings type, so they are kept in one
    // place.
    SpinWidth[1] =
        SettingBox(row, QStringLiteral("SpinWidth1"), widthHint, gen::MelodySettings::kMinWidth,
                   gen::MelodySettings::kMaxWidth, gen::MelodySettings{}.width, 1);
    SpinDens[1] = SettingBox(row, QStringLiteral("SpinDens1"), QStringLiteral("Density"),
                             gen::MelodySettings::kMinDensity, gen::MelodySettings::kMaxDensity,
                             gen::MelodySettings{}.density, 1);
  }
  if (QBoxLayout* row = TrackRowLayout(parent, 2)) {
    SpBtnPick = GeneratorButton(row, QStringLiteral("SpBtnPick"), QStringLiteral("Pick"),
                                QStringLiteral("Create fingerstyle melody"), 2);
    SpBtnPick->OnClick = [this](QObject* s) { SpBtnPickClick(s); };
  }
  if (QBoxLayout* row = TrackRowLayout(parent, 3)) {
    // The object name carries no track number, which sets it apart from the chord-setting buttons
    // SpBtnChord1 to SpBtnChord4. The handlers differ as narrowly: SpBtnChordClick here,
    // SpBtnChord1Click there.
    SpBtnChordProg = GeneratorButton(row, QStringLiteral("SpBtnChord"), QStringLiteral("Chord"),
                                     QStringLiteral("Create chord progression"), 3);
    SpBtnChordProg->OnClick = [this](QObject* s) { SpBtnChordClick(s); };
    SpinWidth[3] =
        SettingBox(row, QStringLiteral("SpinWidth3"), widthHint, gen::ChordSettings::kMinWidth,
                   gen::ChordSettings::kMaxWidth, gen::ChordSettings{}.width, 3);
  }
  if (QBoxLayout* row = TrackRowLayout(parent, 4)) {
    SpBtnBass = GeneratorButton(row, QStringLiteral("SpBtnBass"), QStringLiteral("Bass"),
                                QStringLiteral("Randomize"), 4);
    SpBtnBass->OnClick = [this](QObject* s) { SpBtnBassClick(s); };
    SpinWidth[4] =
        SettingBox(row, QStringLiteral("SpinWidth4"), widthHint, gen::BassSettings::kMinWidth,
                   gen::BassSettings::kMaxWidth, gen::BassSettings{}.width, 4);
    SpinDens[4] = SettingBox(row, QStringLiteral("SpinDens4"), QStringLiteral("Density"),
                             gen::BassSettings::kMinDensity, gen::BassSettings::kMaxDensity,
                             gen::BassSettings{}.density, 4);
  }
  for (int t = 5; t <= 12; ++t) {
    QBoxLayout* row = TrackRowLayout(parent, t);
    if (!row) continue;
    // The button shows a picture and no caption.
    SpBtnRandom[t] = GeneratorButton(row, QStringLiteral("SpBtnRandom%1").arg(t), QString(),
                                     QStringLiteral("Randomize"), t);
    SpBtnRandom[t]->ImageIndex = kRandomizeImage;
    SpBtnRandom[t]->OnClick = [this](QObject* s) { SpBtnRandom5Click(s); };
    SpinSeq[t] = SettingBox(row, QStringLiteral("SpinSeq%1").arg(t), QStringLiteral("Sequences"), 1,
                            gen::kDrumOrders, 1, t);
    SpinDens[t] = SettingBox(row, QStringLiteral("SpinDens%1").arg(t), QStringLiteral("Density"),
                             gen::DrumSettings::kMinDensity, gen::DrumSettings::kMaxDensity,
                             gen::DrumSettings{}.density, t);
    for (ui::TSpinBox* box : {SpinSeq[t], SpinDens[t]}) box->setFocusPolicy(Qt::NoFocus);
    // A new sequence is just kept for the next randomizing, with no edit signal. Density below is
    // stored first and then signalled, so the song already holds it when EditSignal runs.
    SpinSeq[t]->OnChange = [this, t](QObject*) { KeepSettings(*this, t); };
    SpinDens[t]->OnChange = [this, t](QObject* s) {
      KeepSettings(*this, t);
      SpinDens5Change(s);
    };
  }
  // Tracks 2 and 3 lack some of these boxes, hence the null check. A change is stored without an
  // edit signal and takes effect when the generator next runs.
  for (int t = 1; t <= 4; ++t)
    for (ui::TSpinBox* box : {SpinWidth[t], SpinDens[t]})
      if (box) box->OnChange = [this, t](QObject*) { KeepSettings(*this, t); };
}

// The Song button calls this directly and then derives the roots of tracks 2 to 4 from track 1, so
// Root[1] has to be set by the time this returns.
void TFormMain::SpBtnMelClick(QObject*) {
  GenerateTrack(*this, gen::kMelodyTrack, [this](compose::WindowGrid& grid) {
    const song::MelodicTrack& track = SongTrack(*this, 1);
    const gen::MelodySettings settings =
        gen::MelodySettings{track.root, track.key, Setting(track.width), Setting(track.density)}
            .Clamped();
    // RootNote turns the clamped list item into a note number, the form in which Root is kept.
    Root[1] = static_cast<int16_t>(gen::RootNote(settings.rootItem));
    NoteNr = gen::GenerateMelody(settings, grid).lastNote;
  });
}

void TFormMain::SpBtnPickClick(QObject*) {
  GenerateTrack(*this, gen::kPickTrack, [this](compose::WindowGrid& grid) {
    const song::MelodicTrack& track = SongTrack(*this, 2);
    const gen::PickSettings settings = gen::PickSettings{track.root, track.key}.Clamped();
    Root[2] = static_cast<int16_t>(gen::RootNote(settings.rootItem));
    gen::GeneratePick(settings, grid);
  });
}

void TFormMain::SpBtnChordClick(QObject*) {
  GenerateTrack(*this, gen::kChordTrack, [this](compose::WindowGrid& grid) {
    const song::MelodicTrack& track = SongTrack(*this, 3);
    const gen::ChordSettings settings =
        gen::ChordSettings{track.root, track.key, Setting(track.width)}.Clamped();
    Root[3] = static_cast<int16_t>(gen::RootNote(settings.rootItem));
    // NoteNr takes the progression's fourth root, index 3.
    NoteNr = gen::GenerateChords(settings, grid).roots[3];
  });
}

// The bass builds on other tracks: track 1's root and the drum sounds go in as settings. That is
// why the Song button runs it last, after the melody and the drum pattern.
void TFormMain::SpBtnBassClick(QObject*) {
  GenerateTrack(*this, gen::kBassTrack, [this](compose::WindowGrid& grid) {
    // This comes before Root[1] is read below, so the bass takes the root as the check leaves it.
    CheckTrackNotes(1);
    const song::MelodicTrack& track = SongTrack(*this, 4);
    gen::BassSettings settings{
        track.root, track.key, Setting(track.width), Setting(track.density), Root[1], Root[4], {}};
    // drumItems counts from 0: track 5 fills entry 0 and track 12 entry 7.
    for (int t = 5; t <= 12; ++t)
      settings.drumItems[static_cast<size_t>(t - 5)] = Song.Settings.drum[t].sound;
    const gen::BassRun run = gen::GenerateBass(settings.Clamped(), grid);
    // Here the root comes out of the generator's result, where the other three generators'
    // handlers work it out from the root item beforehand.
    Root[4] = static_cast<int16_t>(run.root);
  });
  // A block left by a track page switch must not swallow this generation's snapshot.
  BlockUndo = false;
}

// This does not go through GenerateTrack, so the track is not cleared by Reset first and the
// melodic channels are not silenced. A tag outside 5 to 12 changes no notes but still signals.
void TFormMain::SpBtnRandom5Click(QObject* Sender) {
  WriteUndoProj = false;
  const int t = compose::SenderTag(Sender);
  if (t >= 5 && t <= 12) RandomizeDrumTrack(t);
  EditSignal();
}

void TFormMain::SpinDens5Change(QObject*) {
  WriteUndoProj = false;
  EditSignal();
}

void TFormMain::RandomizeDrumTrack(int track) {
  if (track < 5 || track > 12) return;
  const song::DrumTrack& drum = Song.Settings.drum[track];
  compose::WindowGrid grid(*this);
  // The track is marked as randomized only if the generator reports success.
  if (gen::GenerateDrumTrack({track, static_cast<double>(drum.sequence), Setting(drum.density)},
                             grid))
    Randomized[track] = true;
}
