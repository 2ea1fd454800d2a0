// Every text of the main window can be read where the musician sees it: in each of the six
// styles, pressed or not, the ink of each caption, button text and track name stands out from
// what lies behind it at 4.5 : 1 or more (contrast ratio of relative luminances, as WCAG
// defines them), measured on the picture of the scaled window; and no text is smaller than
// 9 pixels on the screen.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBrowser>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "grid/GridGeometry.h"
#include "grid/GridPanel.h"
#include "shell/DeviceAccess.h"
#include "shell/UnitMain.h"
#include "tests/MainWindowOnScreen.h"
#include "tests/TestSupport.h"
#include "tests/XServer.h"
#include "ui/ComboBox.h"
#include "ui/ScaledLayout.h"
#include "ui/ScriptedDialogService.h"
#include "ui/SpeedButton.h"

namespace {

using test_support::SpinUntil;

double Luminance(QRgb c) {
  auto channel = [](int v8) {
    const double v = v8 / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text drawn in `area` of `picture`: what lies behind it is the colour most
// of the area shows, its ink the colour that stands out most from that, in three pixels at
// least (a stray pixel of a neighbour is no ink).
double TextContrast(const QImage& picture, const QRect& area) {
  std::map<QRgb, int> counts;
  const QRect inside = area & picture.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      ++counts[picture.pixel(x, y) | 0xFF000000];
  if (counts.empty()) return 0;
  QRgb back = counts.begin()->first;
  for (const auto& [colour, n] : counts)
    if (n > counts[back]) back = colour;
  std::vector<double> contrasts;
  for (const auto& [colour, n] : counts)
    contrasts.insert(contrasts.end(), n, Contrast(colour, back));
  std::sort(contrasts.begin(), contrasts.end(), std::greater<>());
  return contrasts[std::min<size_t>(2, contrasts.size() - 1)];
}

// Where a control's text lies inside the control, as the style draws it; empty for a control
// without a plain text of its own.
QRect TextRect(const QWidget* w) {
  const QFontMetrics fm = w->fontMetrics();
  auto centred = [&fm](const QString& text, const QRect& in, int left) {
    const int height = fm.height();
    return QRect(left, in.top() + (in.height() - height) / 2, fm.horizontalAdvance(text), height) &
           in;
  };
  if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
    if (check->text().isEmpty()) return {};
    QStyleOptionButton opt;
    opt.initFrom(check);
    opt.text = check->text();
    const QRect contents = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, check);
    return centred(check->text(), contents, contents.left());
  }
  if (const auto* button = qobject_cast<const QPushButton*>(w)) {
    const QString text = button->text().trimmed();
    if (text.isEmpty()) return {};
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    // The picture and the text side by side, centred together, 4 pixels apart.
    const int textWidth = fm.horizontalAdvance(button->text());
    const int iconWidth = opt.icon.isNull() ? 0 : opt.iconSize.width() + 4;
    const int left = contents.left() + (contents.width() - textWidth - iconWidth) / 2 + iconWidth;
    return centred(button->text(), contents, left);
  }
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText ||
        label->text().contains(u'<'))
      return {};
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    return fm.boundingRect(label->contentsRect(), flags, label->text()) & label->contentsRect();
  }
  return {};
}

// The controls of ours a person sees, not the inner parts of Qt's compound controls.
bool Shown(const QWidget* w) {
  if (!w->isVisible() || w->objectName().startsWith(QStringLiteral("qt_"))) return false;
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QTextBrowser*>(p))
      return false;
  return true;
}

// A control's text that the screen shows whole: its place on the view, and its name.
struct Caption {
  QString name;
  QRect onView;
};

class Captions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (devices::PlaybackNames().isEmpty()) return;
    dialogs = std::make_unique<ui::ScriptedDialogService>();
    test_support::ShowMainWindowOnScreen(*dialogs, test_support::CurrentScreen().size);
    started = test_support::MainWindowStarted();
  }
  static void TearDownTestSuite() { dialogs.reset(); }
  void SetUp() override {
    ZT_NEED_SERVER(!devices::PlaybackNames().isEmpty(), "no audio playback device here");
    ASSERT_TRUE(started);
  }

  static QRect OnView(const QWidget* w, const QRect& r) {
    const QPoint design = w->mapTo(FormMain->ScaledLayout1, r.topLeft());
    const QPoint a = FormMain->ScaledView->MapFromDesign(QPointF(design));
    const QPoint b =
        FormMain->ScaledView->MapFromDesign(QPointF(design + QPoint(r.width(), r.height())));
    return QRect(a, b - QPoint(1, 1));
  }

  // Every enabled control's text that shows whole on the screen, and the track names.
  static QList<Caption> ShownCaptions() {
    QList<Caption> captions;
    for (QWidget* w : FormMain->ScaledLayout1->findChildren<QWidget*>()) {
      if (!Shown(w) || !w->isEnabled()) continue;
      const QRect text = TextRect(w);
      if (text.isEmpty() || !w->visibleRegion().boundingRect().contains(text)) continue;
      captions.append({w->objectName(), OnView(w, text)});
    }
    TGridPanel* grid = FormMain->GridPanel;
    const QFontMetrics fm(grid->LabelFont());
    for (int t = 1; t <= 12; ++t) {
      const QString name = grid->BoxLabel(t, 1);
      const QRect box = grid::BoxLabelRect(t, 1).translated(0, grid->RowShift(t));
      const QRect text = fm.boundingRect(box, Qt::AlignLeft | Qt::AlignVCenter, name) & box;
      if (name.isEmpty() || !grid->visibleRegion().boundingRect().contains(text)) continue;
      captions.append({QStringLiteral("track name %1").arg(t), OnView(grid, text)});
    }
    return captions;
  }

  // Each caption of the picture that falls short of 4.5 : 1, with its ratio.
  static QStringList IllegibleCaptions() {
    const QImage picture = FormMain->ScaledView->viewport()->grab().toImage();
    QStringList illegible;
    const QList<Caption> captions = ShownCaptions();
    EXPECT_GT(captions.size(), 40);
    QStringList names;
    for (const Caption& c : captions) names << c.name;
    for (const char* name : {"SpBtnCopy", "SpBtnPaste", "SpBtnTrack1", "track name 1"})
      EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    for (const Caption& c : captions) {
      const double contrast = TextContrast(picture, c.onView);
      if (contrast < 4.5)
        illegible << QStringLiteral("%1 %2:1").arg(c.name).arg(contrast, 0, 'f', 2);
    }
    return illegible;
  }

  static inline std::unique_ptr<ui::ScriptedDialogService> dialogs;
  static inline bool started = false;
};

const QStringList kStyles = {"Default",   "LightGray", "CopperDark",
                             "NightDark", "Turquoise", "Coral"};

// The style chosen as the musician chooses it: an item of the style box.
void ChooseStyle(int index) {
  FormMain->CBoxStyle->SetItemIndex(index);
  QCoreApplication::processEvents();
}

TEST_F(Captions, EveryCaptionStandsOutInEveryStylePressedOrNot) {
  QList<ui::TSpeedButton*> latching;
  for (ui::TSpeedButton* b : FormMain->ScaledLayout1->findChildren<ui::TSpeedButton*>())
    if (b->StaysPressed || !b->GroupName.isEmpty()) latching << b;
  ASSERT_TRUE(latching.contains(FormMain->SpBtnCopy));
  ASSERT_TRUE(latching.contains(FormMain->SpBtnPaste));
  for (int i = 0; i < kStyles.size(); ++i) {
    SCOPED_TRACE(kStyles[i].toStdString());
    ChooseStyle(i);
    EXPECT_EQ(IllegibleCaptions().join(u'\n').toStdString(), "") << "as the window opens";
    // Each latching button in the other state; only the state, no command runs.
    for (ui::TSpeedButton* b : latching) b->SetIsPressed(!b->IsPressed());
    EXPECT_EQ(IllegibleCaptions().join(u'\n').toStdString(), "") << "the latching buttons switched";
    for (ui::TSpeedButton* b : latching) b->SetIsPressed(!b->IsPressed());
  }
  ChooseStyle(0);
}

// At the smallest screen the window is scaled least: there every text is 9 pixels high or more.
TEST_F(Captions, NoTextIsSmallerThanNinePixelsOnTheScreen) {
  const double scale = FormMain->ScaledView->Scale();
  QStringList small;
  for (int i = 0; i < kStyles.size(); ++i) {
    ChooseStyle(i);
    for (QWidget* w : FormMain->ScaledLayout1->findChildren<QWidget*>()) {
      const bool hasText = !TextRect(w).isEmpty() || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w) ||
                           qobject_cast<QPlainTextEdit*>(w);
      if (!Shown(w) || !hasText) continue;
      const double onScreen = QFontInfo(w->font()).pixelSize() * scale;
      if (onScreen < 9)
        small << QStringLiteral("%1 %2 %3 px")
                     .arg(kStyles[i], w->objectName())
                     .arg(onScreen, 0, 'f', 1);
    }
    const double names = QFontInfo(FormMain->GridPanel->LabelFont()).pixelSize() * scale;
    if (names < 9)
      small << QStringLiteral("%1 track names %2 px").arg(kStyles[i]).arg(names, 0, 'f', 1);
  }
  ChooseStyle(0);
  EXPECT_EQ(small.join(u'\n').toStdString(), "");
}

}  // namespace
