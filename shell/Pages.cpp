// The keyboard area and the pages below it: the sequencer page and the lyrics page, the track
// control bars, the home page over both, and the window's style.
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "grid/GridGeometry.h"
#include "grid/GridPanel.h"
#include "shell/OnScreenKeyboard.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"
#include "ui/TrackBar.h"

namespace {

constexpr int kPageWidth = 1100;
constexpr int kPageHeight = 368;
constexpr int kRowHeight = 26;
constexpr int kRowWithBarHeight = 48;
constexpr int kSeqExtraHeight = 56;  // the step lights and the two track button rows
constexpr int kBarHeight = kRowWithBarHeight - kRowHeight;

const char* const kStyleNames[] = {"Default",   "LightGray", "CopperDark",
                                   "NightDark", "Turquoise", "Coral"};

// Each track's row lies under the rows above it with their control bars: the bar of a track
// opens right under its cells, and the rows below move down by the bar's height. The grid
// panel draws the rows where they now lie; the hide buttons, the bars and the button row of
// tracks 5 to 12 follow them.
void PlaceTrackRows(TFormMain& f) {
  std::array<int, song::kTracks + 1> shifts{};
  int shift = 0;
  for (int t = 1; t <= 12; ++t) {
    shifts[t] = shift;
    const int top = grid::TrackRowTop(t) + shift;
    if (f.BtnHide[t]) f.BtnHide[t]->move(0, top);
    if (f.PanelTrBtns[t]) f.PanelTrBtns[t]->move(0, top + kRowHeight);
    shift += f.PanelTrackHeight[t] - kRowHeight;
  }
  if (f.Panel5_12Btns) f.Panel5_12Btns->move(0, grid::ButtonRowRect(5).y() + shifts[5]);
  if (f.GridPanel) {
    f.GridPanel->SetRowShifts(shifts);
    f.GridPanel->setFixedHeight(grid::kPanelHeight + shift);
  }
  for (int t = 1; t <= 12; ++t) {
    if (f.PanelTrBtns[t]) f.PanelTrBtns[t]->raise();
    if (f.BtnHide[t]) f.BtnHide[t]->raise();
  }
}

// Scrolls the page so that track t's row and its open bar are in view.
void ScrollToTrack(TFormMain& f, int t) {
  QScrollBar* bar = f.VertScrollBox1->verticalScrollBar();
  const int view = f.VertScrollBox1->viewport()->height();
  const int top = f.BtnHide[t]->y();
  const int bottom = f.PanelTrBtns[t]->geometry().bottom() + 1;
  if (bottom > bar->value() + view) bar->setValue(bottom - view);
  if (top < bar->value()) bar->setValue(top);
}

ui::TSpeedButton* MakeButton(QWidget* parent, const QString& name, const QString& text,
                             const QString& hint, int image) {
  auto* b = new ui::TSpeedButton(parent, name);
  b->setText(text);
  b->setToolTip(hint);
  b->ImageIndex = image;
  return b;
}

}  // namespace

void TFormMain::CreateKeyboardControls() {
  if (PanelKeys) return;
  Q_INIT_RESOURCE(styles);
  auto* body = qobject_cast<QBoxLayout*>(ScaledLayout1->layout());
  const int seqIndex = body ? body->indexOf(PanelSeq) : -1;

  // The page buttons, and Pause and Rec, made hidden here for the transport row to place.
  auto* buttons = new QWidget(ScaledLayout1);
  buttons->setObjectName(QStringLiteral("PanelPageButtons"));
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  SpBtnSeqLyrics = MakeButton(buttons, QStringLiteral("SpBtnSeqLyrics"), QStringLiteral("Lyrics"),
                              QStringLiteral("View/Hide text editor"), 37);
  BtnHome = MakeButton(buttons, QStringLiteral("BtnHome"), QStringLiteral("Home"),
                       QStringLiteral("View/Hide home website"), 27);
  SpBtnHelp = MakeButton(buttons, QStringLiteral("SpBtnHelp"), QStringLiteral("Help"),
                         QStringLiteral("Open help file"), -1);
  for (QWidget* w : std::initializer_list<QWidget*>{SpBtnSeqLyrics, BtnHome, SpBtnHelp})
    row->addWidget(w);
  row->addStretch(1);
  SpBtnSeqLyrics->OnClick = [this](QObject* s) { SpBtnSeqLyricsClick(s); };
  BtnHome->OnClick = [this](QObject* s) { BtnHomeClick(s); };
  SpBtnHelp->OnClick = [this](QObject* s) { SpBtnHelpClick(s); };
  auto hidden = [buttons](const QString& name) {
    auto* b = new ui::TSpeedButton(buttons, name);
    b->hide();
    return b;
  };
  SpBtnPause = hidden(QStringLiteral("SpBtnPause"));
  SpBtnPause->StaysPressed = true;
  SpBtnPause->OnClick = [this](QObject* s) { SpBtnPauseClick(s); };
  SpBtnRec = hidden(QStringLiteral("SpBtnRec"));

  // The home panel: the browser lies over the keyboard and the pages.
  PanelHome = new QWidget(ScaledLayout1);
  PanelHome->setObjectName(QStringLiteral("PanelHome"));
  PanelHome->setFixedSize(kPageWidth, 470);
  auto* home = new QGridLayout(PanelHome);
  home->setContentsMargins(0, 0, 0, 0);
  PanelMidi = new QWidget(PanelHome);
  PanelMidi->setObjectName(QStringLiteral("PanelMidi"));
  WebBrowser1 = new QTextBrowser(PanelHome);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  WebBrowser1->setOpenLinks(false);
  WebBrowser1->hide();
  home->addWidget(PanelMidi, 0, 0);
  home->addWidget(WebBrowser1, 0, 0);
  HomePage = QStringLiteral("qrc:/styles/Home.html");

  auto* midi = new QVBoxLayout(PanelMidi);
  midi->setContentsMargins(0, 0, 0, 0);
  midi->setSpacing(0);
  PanelKeys = new QWidget(PanelMidi);
  PanelKeys->setObjectName(QStringLiteral("PanelKeys"));
  PanelKeys->setFixedSize(keyboard::kPanelWidth, keyboard::kPanelHeight);
  midi->addWidget(PanelKeys);
  PanelMSliders = new QWidget(PanelKeys);
  PanelMSliders->setObjectName(QStringLiteral("PanelMSliders"));
  PanelMSliders->setGeometry(0, 0, keyboard::kSlidersWidth, keyboard::kPanelHeight);
  BtnChSelect = MakeButton(PanelMSliders, QStringLiteral("BtnChSelect"), QStringLiteral("ChSelect"),
                           QStringLiteral("External midi channel select"), 33);
  BtnVelocity = MakeButton(PanelMSliders, QStringLiteral("BtnVelocity"), QStringLiteral("Velocity"),
                           QStringLiteral("External midi key velocity"), 33);
  BtnChSelect->setGeometry(keyboard::kSlidersWidth - 68, 0, 68, 25);
  BtnVelocity->setGeometry(keyboard::kSlidersWidth - 68, 33, 68, 25);
  for (ui::TSpeedButton* b : {BtnChSelect, BtnVelocity}) {
    b->StaysPressed = true;
    b->Tag = 0;
  }
  BtnChSelect->OnClick = [this](QObject* s) { BtnChSelectClick(s); };
  BtnVelocity->OnClick = [this](QObject* s) { BtnVelocityClick(s); };
  keyboard::CreateKeys(*this, PanelKeys);

  VertScrollBox1 = new QScrollArea(PanelMidi);
  VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
  VertScrollBox1->setFixedSize(kPageWidth, kPageHeight);
  VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  midi->addWidget(VertScrollBox1);
  PanelLyrics = new QWidget(PanelMidi);
  PanelLyrics->setObjectName(QStringLiteral("PanelLyrics"));
  PanelLyrics->setFixedSize(kPageWidth, kPageHeight);
  PanelLyrics->hide();
  midi->addWidget(PanelLyrics);
  midi->addStretch(1);

  // The sequencer page scrolls over the grid and the track control bars below it.
  VertScrollBox1->setWidget(PanelSeq);
  PanelSeq->setFixedSize(kPageWidth, kPageHeight);
  auto* seq = qobject_cast<QBoxLayout*>(PanelSeq->layout());
  for (int t = 1; t <= 12; ++t) {
    PanelTrackHeight[t] = kRowHeight;
    PanelTrBtns[t] = new QWidget(PanelSeq);
    PanelTrBtns[t]->setObjectName(QStringLiteral("PanelTr%1Btns").arg(t));
    PanelTrBtns[t]->setFixedSize(kPageWidth, kBarHeight);
    // The bar lies on the grid: the style gives it the window's background under its controls.
    PanelTrBtns[t]->setProperty("trackControlBar", true);
    PanelTrBtns[t]->hide();
    BtnHide[t] = new ui::TSpeedButton(PanelSeq, QStringLiteral("BtnHide%1").arg(t));
    BtnHide[t]->StaysPressed = true;
    BtnHide[t]->Tag = t;
    BtnHide[t]->setToolTip(QStringLiteral("View/Hide track %1 control").arg(t));
    BtnHide[t]->setGeometry(0, grid::TrackRowTop(t), 14, kRowHeight);
    BtnHide[t]->OnClick = [this](QObject* s) { BtnHide1Click(s); };
  }
  if (seq) seq->addStretch(1);
  PlaceTrackRows(*this);

  // The page buttons join the transport row when the design is placed.
  if (body) body->insertWidget(seqIndex < 0 ? body->count() : seqIndex, PanelHome);

  CBoxStyle->OnChange = [this](QObject* s) { CBoxStyleChange(s); };
  // Live input reads these copies: they follow every change of a track volume.
  for (ui::TTrackBar* bar : {TrackBarVol[1], TrackBarVol[2], TrackBarVol[3], TrackBarVol[4],
                             TrackBarVol[10], TrackBarMVol}) {
    ui::Handler previous = bar->OnChange;
    bar->OnChange = [this, previous](QObject* s) {
      ui::Fire(previous, s);
      SyncLiveInput();
    };
  }
  keyboard::InstallKeyFilter(*this);
}

void TFormMain::SpBtnSeqLyricsClick(QObject*) {
  if (!WebBrowser1->isHidden()) {
    WebBrowser1->clear();
    WebBrowser1->hide();
  }
  if (!VertScrollBox1->isHidden()) {
    VertScrollBox1->hide();
    PanelLyrics->show();
    SpBtnSeqLyrics->ImageIndex = 29;
    SpBtnSeqLyrics->setText(QStringLiteral("Sequencer"));
  } else {
    PanelLyrics->hide();
    VertScrollBox1->show();
    SpBtnSeqLyrics->ImageIndex = 37;
    SpBtnSeqLyrics->setText(QStringLiteral("Lyrics"));
  }
}

void TFormMain::BtnHide1Click(QObject* Sender) {
  const auto* button = qobject_cast<const ui::TSpeedButton*>(Sender);
  const int t = button ? button->Tag : 0;
  if (t >= 1 && t <= 12) {
    const bool show = PanelTrBtns[t]->isHidden();
    PanelTrBtns[t]->setVisible(show);
    PanelTrackHeight[t] = show ? kRowWithBarHeight : kRowHeight;
  }
  int height = kSeqExtraHeight;
  for (int u = 1; u <= 12; ++u) height += PanelTrackHeight[u];
  PanelSeq->setFixedHeight(height);
  PlaceTrackRows(*this);
  if (t >= 1 && t <= 12 && PanelTrBtns[t]->isVisibleTo(PanelSeq)) ScrollToTrack(*this, t);
}

void TFormMain::BtnHomeClick(QObject*) {
  // The page closes again by the same button: an empty browser over the keyboard would hide
  // the keyboard and the pages for good.
  if (WebBrowser1->isHidden()) {
    WebBrowser1->setSource(QUrl(HomePage));
    WebBrowser1->show();
    WebBrowser1->raise();
  } else {
    WebBrowser1->clear();
    WebBrowser1->hide();
  }
}

void TFormMain::CBoxStyleChange(QObject*) {
  const int i = CBoxStyle->ItemIndex();
  if (i < 0 || i > 5) return;
  QFile file(QStringLiteral(":/styles/%1.qss").arg(QString::fromLatin1(kStyleNames[i])));
  if (!file.open(QIODevice::ReadOnly)) return;
  setStyleSheet(QString::fromUtf8(file.readAll()));
}
