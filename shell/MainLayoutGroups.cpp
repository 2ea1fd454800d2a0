// The rows of the main window in groups a musician can tell apart, each with a short caption.
#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <vector>

#include "grid/GridPanel.h"
#include "shell/MainLayout.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/Led.h"
#include "ui/SpeedButton.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

namespace {

// A caption of a group, by its object name and text.
struct Caption {
  QString name;
  QString text;
};
// A widget of a row, or a caption that opens a group.
struct Item {
  Item(QWidget* w) : widget(w) {}
  Item(Caption c) : caption(std::move(c)), isCaption(true) {}
  QWidget* widget = nullptr;
  Caption caption;
  bool isCaption = false;
};

QLabel* MakeCaption(QWidget* parent, const Caption& c) {
  auto* label = parent->findChild<QLabel*>(c.name, Qt::FindDirectChildrenOnly);
  if (!label) label = new QLabel(parent);
  label->setObjectName(c.name);
  label->setText(c.text);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(label->sizeHint().width());
  return label;
}

// Lays `row` out anew in the order given; its widgets that the order leaves out follow at the
// end, so none is lost. A widget of another panel moves into this one.
void Arrange(QWidget* row, const std::vector<Item>& order, int groupGap = 8) {
  auto* layout = qobject_cast<QBoxLayout*>(row->layout());
  if (!layout) return;
  std::vector<QWidget*> before;
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) before.push_back(w);
    delete item;
  }
  std::vector<QWidget*> placed;
  bool first = true;
  for (const Item& item : order) {
    if (item.isCaption) {
      if (!first) layout->addSpacing(groupGap);
      layout->addWidget(MakeCaption(row, item.caption));
    } else if (QWidget* w = item.widget) {
      if (w->parentWidget() != row) {
        w->setParent(row);
        w->show();
      }
      layout->addWidget(w);
      placed.push_back(w);
    }
    first = false;
  }
  for (QWidget* w : before)
    if (std::find(placed.begin(), placed.end(), w) == placed.end()) layout->addWidget(w);
  layout->addStretch(1);
}

QWidget* Row(TFormMain& f, const char* name) {
  return f.ScaledLayout1->findChild<QWidget*>(QLatin1String(name));
}

}  // namespace

namespace main_layout {

void GroupControls(TFormMain& f) {
  // The equalizer joins the shell row, after the style.
  if (QWidget* shell = Row(f, "PanelShell")) {
    std::vector<Item> order{f.BtnProp, f.CBoxStyle,
                            Caption{QStringLiteral("LblGroupEQ"), QStringLiteral("EQ")}};
    for (int k = 1; k <= 10; ++k) order.push_back(f.TrackBar[k]);
    order.push_back(f.SpBtnEQReset);
    Arrange(shell, order);
    if (auto* master = shell->findChild<QWidget*>(QStringLiteral("PanelMaster"))) master->hide();
  }

  // The mixer row: each solo and mute pair after the item it belongs to.
  if (QWidget* mixer = Row(f, "PanelMixer")) {
    std::vector<Item> order{Caption{QStringLiteral("LblMixA"), QStringLiteral("A")}, f.SpBtnMuteA,
                            f.SpBtnSoloA};
    for (int t = 1; t <= 12; ++t) {
      order.push_back(Caption{QStringLiteral("LblMix%1").arg(t), QString::number(t)});
      order.push_back(f.SpBtnMute[t]);
      order.push_back(f.SpBtnSolo[t]);
    }
    order.push_back(Caption{QStringLiteral("LblGroupTempo"), QStringLiteral("BPM")});
    order.push_back(f.UpDownBPM);
    order.push_back(f.LblTime);
    order.push_back(f.ProgrBarSeqPlay);
    Arrange(mixer, order, 4);
    if (auto* layout = qobject_cast<QBoxLayout*>(mixer->layout())) {
      layout->setStretchFactor(f.ProgrBarSeqPlay, 1);
      // The progress bar takes the room that is left; no empty stretch after it.
      layout->takeAt(layout->count() - 1);
    }
    for (int t = 0; t <= 12; ++t)
      if (auto* l = mixer->findChild<QLabel*>(t ? QStringLiteral("LblMix%1").arg(t)
                                                : QStringLiteral("LblMixA")))
        l->setToolTip(t ? QStringLiteral("Track %1").arg(t) : QStringLiteral("Audio file"));
  }

  // The audio row: the audio file with its sync and level, the samples of tracks 9 and 10, the
  // effect and the recording.
  if (QWidget* audio = Row(f, "PanelAudio")) {
    f.TrackBarASync->setMaximumWidth(70);
    f.TrackBarPlayPos->setMaximumWidth(90);
    f.LblPlayFile->setMaximumWidth(90);
    for (int t = 9; t <= 10; ++t) f.LblWave[t]->setMaximumWidth(60);
    f.LblMess->setMaximumWidth(80);
    Arrange(audio, {
                       Caption{QStringLiteral("LblGroupAudio"), QStringLiteral("Audio")},
                       f.SpBtnOpenA,
                       f.SpBtnCloseA,
                       f.LedAudio,
                       f.LblPlayFile,
                       f.TrackBarPlayPos,
                       f.SpBtnRemove,
                       f.TrackBarASync,
                       f.TrackBarAVol,
                       f.GaugeAVol1,
                       f.GaugeAVol2,
                       Caption{QStringLiteral("LblGroupWave9"), QStringLiteral("Tr 9")},
                       f.SpBtnOpenWave[9],
                       f.SpBtnCloseWave[9],
                       f.LblWave[9],
                       Caption{QStringLiteral("LblGroupWave10"), QStringLiteral("Tr 10")},
                       f.SpBtnOpenWave[10],
                       f.SpBtnCloseWave[10],
                       f.LblWave[10],
                       Caption{QStringLiteral("LblGroupEffect"), QStringLiteral("Effect")},
                       audio->findChild<QWidget*>(QStringLiteral("PanelVST")),
                       Caption{QStringLiteral("LblGroupRec"), QStringLiteral("Rec")},
                       f.TrackBarRecVol,
                       f.GaugeRecVol1,
                       f.GaugeRecVol2,
                       f.PanelAudioRec,
                   });
  }

  // Each track's volume slider on its control bar, captioned.
  for (int t = 1; t <= 12; ++t) {
    auto* row =
        f.PanelTrBtns[t]
            ? f.PanelTrBtns[t]->findChild<QWidget*>(QStringLiteral("PanelTr%1Controls").arg(t))
            : nullptr;
    auto* layout = row ? qobject_cast<QBoxLayout*>(row->layout()) : nullptr;
    if (!layout) continue;
    QLabel* caption = MakeCaption(row, {QStringLiteral("LblVol%1").arg(t), QStringLiteral("Vol")});
    f.TrackBarVol[t]->setParent(row);
    f.TrackBarVol[t]->setFixedWidth(80);
    // Before the row's closing stretch.
    const int end = layout->count() > 0 && layout->itemAt(layout->count() - 1)->spacerItem()
                        ? layout->count() - 1
                        : layout->count();
    layout->insertSpacing(end, 8);
    layout->insertWidget(end + 1, caption);
    layout->insertWidget(end + 2, f.TrackBarVol[t]);
    f.TrackBarVol[t]->show();
  }
}

QString TrackRowName(int track, const QString& soundItem) {
  // The list items begin with their program or key number.
  const qsizetype space = soundItem.indexOf(u' ');
  const QString sound = space > 0 ? soundItem.mid(space + 1) : soundItem;
  return QStringLiteral("%1: %2").arg(track).arg(sound);
}

void NameTrackRows(TFormMain& f) {
  if (!f.GridPanel) return;
  for (int t = 1; t <= 12; ++t) {
    ui::TComboBox* sounds = t <= 4 ? f.CBoxInstrTr[t] : f.CBoxDrum[t];
    if (!sounds) continue;
    TGridPanel* grid = f.GridPanel;
    auto show = [grid, t](const QString& item) { grid->SetBoxLabel(t, 1, TrackRowName(t, item)); };
    show(sounds->currentText());
    QObject::connect(sounds, &QComboBox::currentTextChanged, grid, show);
  }
}

}  // namespace main_layout
