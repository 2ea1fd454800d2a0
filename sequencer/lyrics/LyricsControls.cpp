// The lyrics page: its button row, the colour and size lists and the editor.
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "sequencer/lyrics/LyricsLook.h"
#include "shell/UnitMain.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"

namespace lyrics {

// Each entry must stay a name that QColor can parse, because the swatches and ColorBoxTxtChange
// build their colours from the item text. Of a pair such as "darkgray" and "darkgrey" only the
// first is kept.
QStringList LyricColorNames() {
  QStringList names;
  for (const QString& name : QColor::colorNames()) {
    // One spelling of each grey.
    if (name == QLatin1String("transparent") || name.contains(QLatin1String("grey"))) continue;
    names.append(name);
  }
  return names;
}

QFont LyricsFont(int pointSize) {
  // Debian has no Lucida Calligraphy; Z003 (URW's chancery script) is the closest.
  static const bool substituted = [] {
    // The static initializer runs this once, at the first call, so the substitution is in place
    // before the first font is made here.
    QFont::insertSubstitution(QString::fromLatin1(kLyricsFontFamily), QStringLiteral("Z003"));
    return true;
  }();
  (void)substituted;
  QFont font(QString::fromLatin1(kLyricsFontFamily));
  font.setPointSize(pointSize);
  return font;
}

// Setting the sheet replaces the widget's whole own sheet, so an earlier colour does not pile up,
// but any other rule placed there would be lost. The name is written as hex digits: dark blue
// becomes "color: #00008b;".
void SetTextColor(QWidget& widget, const QColor& color) {
  // The window's style sheet colours every editor; the widget's own sheet wins over it.
  widget.setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

}  // namespace lyrics

void TFormMain::CreateLyricsControls(QWidget* parent) {
  // A box layout that the parent already has is reused, and the button row and the editor go after
  // whatever it holds. The margins are set only on a layout made here.
  auto* page = qobject_cast<QBoxLayout*>(parent->layout());
  if (!page) {
    page = new QVBoxLayout(parent);
    page->setContentsMargins(4, 4, 4, 4);
  }
  PanelTextBtns = new QWidget(parent);
  PanelTextBtns->setObjectName(QStringLiteral("PanelTextBtns"));
  auto* row = new QHBoxLayout(PanelTextBtns);
  row->setContentsMargins(0, 0, 0, 0);
  // Makes one button and appends it to the row, so the order of the calls below is the order on
  // screen. PanelTextBtns and its layout must exist first, as the button's parent and its place.
  auto button = [this, row](const QString& name, const QString& text, const QString& hint,
                            void (TFormMain::*handler)(QObject*)) {
    auto* b = new ui::TSpeedButton(PanelTextBtns, name);
    b->setText(text);
    b->setToolTip(hint);
    // The handler is captured by value because the click comes long after this function has
    // returned.
    b->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
    row->addWidget(b);
    return b;
  };
  SpBtnOpenTxt = button(QStringLiteral("SpBtnOpenTxt"), QStringLiteral("Open"),
                        QStringLiteral("Open text file"), &TFormMain::SpBtnOpenTxtClick);
  SpBtnSaveTxt = button(QStringLiteral("SpBtnSaveTxt"), QStringLiteral("Save"),
                        QStringLiteral("Save text file"), &TFormMain::SpBtnSaveTxtClick);
  SpBtnCloseTxt = button(QStringLiteral("SpBtnCloseTxt"), QStringLiteral("Close"),
                         QStringLiteral("Close text file"), &TFormMain::SpBtnCloseTxtClick);
  SpBtnCopyTxt = button(QStringLiteral("SpBtnCopyTxt"), QStringLiteral("Copy"),
                        QStringLiteral("Copy selected text"), &TFormMain::SpBtnCopyTxtClick);
  SpBtnCutTxt = button(QStringLiteral("SpBtnCutTxt"), QStringLiteral("Cut"),
                       QStringLiteral("Cut selected text"), &TFormMain::SpBtnCutTxtClick);
  SpBtnPasteTxt = button(QStringLiteral("SpBtnPasteTxt"), QStringLiteral("Paste"),
                         QStringLiteral("Paste text"), &TFormMain::SpBtnPasteTxtClick);
  SpBtnUndoText = button(QStringLiteral("SpBtnUndoText"), QStringLiteral("Undo"),
                         QStringLiteral("Undo text"), &TFormMain::SpBtnUndoTextClick);
  SpBtnDelTxt = button(QStringLiteral("SpBtnDelTxt"), QStringLiteral("Delete"),
                       QStringLiteral("Delete selected text"), &TFormMain::SpBtnDelTxtClick);
  SpBtnAdd = button(QStringLiteral("SpBtnAdd"), QStringLiteral("Add"),
                    QStringLiteral("Add lyrics to audio file"), &TFormMain::SpBtnAddClick);
  row->addStretch(1);

  // The colour and size lists start at the form's dark blue and item 3; the editor's own size
  // is 14 until the properties or the project set it.
  ColorBoxTxt = new ui::TComboBox(PanelTextBtns, QStringLiteral("ColorBoxTxt"));
  ColorBoxTxt->AddItems(lyrics::LyricColorNames());
  for (int i = 0; i < ColorBoxTxt->count(); ++i) {
    QPixmap swatch(14, 14);
    swatch.fill(QColor(ColorBoxTxt->itemText(i)));
    ColorBoxTxt->setItemIcon(i, QIcon(swatch));
  }
  // The search is by the item's text, so the colour must be spelled as in QColor's list, in lower
  // case and without a space.
  ColorBoxTxt->SetItemIndex(static_cast<int>(ColorBoxTxt->findText(QStringLiteral("darkblue"))));
  ColorBoxTxt->AcceptsWheel = false;
  // Assigned after the first selection, so that choosing the start colour cannot call
  // ColorBoxTxtChange through it. That handler uses MemoATxt, which is only created further down;
  // the size list below keeps the same order.
  ColorBoxTxt->OnChange = [this](QObject* s) { ColorBoxTxtChange(s); };
  row->addWidget(ColorBoxTxt);
  ComboBox1 = new ui::TComboBox(PanelTextBtns, QStringLiteral("ComboBox1"));
  ComboBox1->setToolTip(QStringLiteral("Font size"));
  ComboBox1->AddItems({"10", "12", "14", "16", "18", "20", "22", "24", "26", "28"});
  ComboBox1->SetItemIndex(3);
  ComboBox1->AcceptsWheel = false;
  ComboBox1->OnChange = [this](QObject* s) { ComboBox1Change(s); };
  row->addWidget(ComboBox1);
  page->addWidget(PanelTextBtns);

  MemoATxt = new QPlainTextEdit(parent);
  MemoATxt->setObjectName(QStringLiteral("MemoATxt"));
  MemoATxt->setFont(lyrics::LyricsFont(14));
  lyrics::SetTextColor(*MemoATxt, QColor(QStringLiteral("darkblue")));
  // Connected after the font and colour are set, so nothing the editor emits during that setup
  // reaches MemoATxtChange.
  connect(MemoATxt, &QPlainTextEdit::textChanged, this,
          [this] { ui::Guard([this] { MemoATxtChange(MemoATxt); }); });
  // The stretch factor of 1 lets the editor take the spare room, while the button row, added
  // without one, keeps to the size it needs.
  page->addWidget(MemoATxt, 1);
}

void TFormMain::ComboBox1Change(QObject*) {
  WriteUndoProj = false;
  const int index = ComboBox1->ItemIndex();
  if (index >= 0) {
    // Changing a copy of the current font keeps its family and alters only the size.
    QFont font = MemoATxt->font();
    // The size comes from the index, not from the item's text: index 0 is 10, 3 is 16 and 9 is 28.
    // The list must therefore start at 10 and rise in steps of two, or this formula has to change
    // with it.
    font.setPointSize(10 + 2 * index);
    MemoATxt->setFont(font);
  }
  EditSignal();
}

void TFormMain::ColorBoxTxtChange(QObject*) {
  WriteUndoProj = false;
  const QColor color(ColorBoxTxt->currentText());
  // Text that gives no valid colour, such as an empty one, leaves the editor's colour as it was.
  // EditSignal is still called then, just as ComboBox1Change calls it when no size is selected.
  if (color.isValid()) lyrics::SetTextColor(*MemoATxt, color);
  EditSignal();
}
