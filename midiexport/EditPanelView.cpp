// The hidden editing panel of the tool window: one control per field of the value panel
// PanelMidiEdit. ShowPanel copies the fields into the controls; a change the user makes in a
// control goes into its field, runs the field's handler and shows the panel again.
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>

#include "midiexport/UnitMidiFile.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Events.h"
#include "ui/SpinBox.h"
#include "ui/TrackBar.h"

using midiedit::LabelField;
using midiedit::ListField;
using midiedit::NumberField;
using midiedit::RadioField;
using midiedit::Shown;
using midiedit::TextField;

namespace {

// The panel's box is hidden, so this sets only the control's own flags and brings nothing onto the
// screen.
void ShowStates(QWidget* w, const Shown& s) {
  w->setVisible(s.Visible);
  w->setEnabled(s.Enabled);
}

QStringList ItemsOf(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Runs a handler when a memo's viewport is clicked, after the click has placed the caret.
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> onClick)
      : QObject(parent), onClick_(std::move(onClick)) {}
  // The release comes after the press that moved the caret. The base class lets the event go on,
  // so the viewport still handles the click itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ui::Guard(onClick_);
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

// Creates the controls in a grid of rows, each a label and its control, in the order of the
// fields; the panel is never shown, so the arrangement only needs to be readable.
void TFormMidiFile::CreateEditPanel() {
  // The views and handlers made below keep references to fields of PanelMidiEdit beyond this call,
  // so that value must stay in place for as long as the controls exist.
  midiedit::EditPanel& p = PanelMidiEdit;
  PanelMidiEditBox = new QWidget(this);
  PanelMidiEditBox->setObjectName(QStringLiteral("PanelMidiEdit"));
  PanelMidiEditBox->hide();
  auto* grid = new QGridLayout(PanelMidiEditBox);
  int row = 0;
  const auto place = [&](QWidget* w) {
    // row counts controls, not rows: four go side by side, so number 5 lands in row 1, column 1.
    grid->addWidget(w, row / 4, row % 4);
    ++row;
  };
  // Every change from a control ends by showing the panel again: a handler may have changed
  // other fields.
  const auto changed = [this](const std::function<void()>& apply) {
    // ShowPanel setting a control can fire the control's change event; without this test the
    // control would write back into its field and start ShowPanel again.
    if (showing_) return;
    apply();
    ShowPanel();
  };

  const auto label = [&](const char* name, LabelField& field) {
    auto* w = new QLabel(PanelMidiEditBox);
    w->setObjectName(QString::fromLatin1(name));
    place(w);
    // A view copies a field into its control; ShowPanel runs the views in the order they were
    // added.
    panelViews_.push_back([w, &field] {
      w->setText(field.Caption);
      ShowStates(w, field);
    });
    return w;
  };
  // The after handler runs once the field has taken the new value, so it can read the current
  // number from the model.
  const auto spin = [&](const char* name, NumberField& field, std::function<void()> after = {}) {
    auto* w = new ui::TSpinBox(PanelMidiEditBox, QString::fromLatin1(name));
    place(w);
    w->OnChange = [w, &field, changed, after](QObject*) {
      changed([&] {
        field.SetFloat(w->Value());
        if (after) after();
      });
    };
    panelViews_.push_back([w, &field] {
      // Range before value: going from 0..15 to 0..127 with value 100, the old range would cut the
      // value to 15.
      w->setRange(double(field.Min), double(field.Max));
      w->SetValue(double(field.Value));
      ShowStates(w, field);
    });
    return w;
  };
  const auto bar = [&](const char* name, NumberField& field) {
    auto* w = new ui::TTrackBar(PanelMidiEditBox, QString::fromLatin1(name));
    place(w);
    w->OnChange = [w, &field, changed](QObject*) { changed([&] { field.SetFloat(w->Value()); }); };
    panelViews_.push_back([w, &field] {
      w->SetRange(double(field.Min), double(field.Max));
      w->SetValue(double(field.Value));
      ShowStates(w, field);
    });
    return w;
  };
  // A given pick takes the place of SetItemIndex, so it has to pass the index on itself; without
  // one the field takes the index directly.
  const auto list = [&](const char* name, ListField& field, std::function<void(int)> pick = {}) {
    auto* w = new ui::TComboBox(PanelMidiEditBox, QString::fromLatin1(name));
    place(w);
    w->OnChange = [w, &field, changed, pick](QObject*) {
      changed([&] {
        if (pick) {
          pick(w->ItemIndex());
        } else {
          field.SetItemIndex(w->ItemIndex());
        }
      });
    };
    panelViews_.push_back([w, &field] {
      // The items are rebuilt only when they differ. Clearing loses the selection, so the index is
      // set after this step, against the new list.
      if (ItemsOf(w) != field.Items) {
        w->Clear();
        w->AddItems(field.Items);
      }
      w->SetItemIndex(field.ItemIndex);
      ShowStates(w, field);
    });
    return w;
  };
  // The two buttons of a pair are built by two calls with field and other swapped. The after
  // handler sees the pair as CheckOne left it.
  const auto radio = [&](QWidget* panel, const char* name, RadioField& field, RadioField& other,
                         std::function<void()> after = {}) {
    auto* w = new QRadioButton(panel);
    w->setObjectName(QString::fromLatin1(name));
    // Either button may be unchecked with its partner: the pair's exclusion is the model's.
    w->setAutoExclusive(false);
    panel->layout()->addWidget(w);
    // clicked, unlike toggled, is not raised by setChecked, so the view below cannot set it off.
    connect(w, &QRadioButton::clicked, this, [&field, &other, changed, after] {
      ui::Guard([&] {
        changed([&] {
          midiedit::CheckOne(field, other);
          if (after) after();
        });
      });
    });
    panelViews_.push_back([w, &field] {
      w->setText(field.Caption);
      w->setChecked(field.Checked);
      ShowStates(w, field);
    });
  };
  const auto pairPanel = [&](const char* name) {
    auto* w = new QWidget(PanelMidiEditBox);
    w->setObjectName(QString::fromLatin1(name));
    // The layout attaches itself to w; radio adds its button through the panel's layout and needs
    // it there.
    new QHBoxLayout(w);
    place(w);
    return w;
  };
  const auto memo = [&](const char* name, TextField& field) {
    auto* w = new QPlainTextEdit(PanelMidiEditBox);
    w->setObjectName(QString::fromLatin1(name));
    place(w);
    connect(w, &QPlainTextEdit::textChanged, this, [w, &field, changed] {
      ui::Guard([&] { changed([&] { field.Text = w->toPlainText(); }); });
    });
    panelViews_.push_back([w, &field] {
      // setPlainText moves the caret to the start. After a keystroke the field already equals the
      // text, so this test lets the user type on undisturbed.
      if (w->toPlainText() != field.Text) w->setPlainText(field.Text);
      ShowStates(w, field);
    });
    return w;
  };

  // The time and the channel show and hide with the model's own flags.
  auto* stTicks = new QLabel(QStringLiteral("DeltaTime"), PanelMidiEditBox);
  stTicks->setObjectName(QStringLiteral("stTicks"));
  place(stTicks);
  auto* deltaTime = spin("DeltaTime", p.DeltaTime);
  auto* stChan = new QLabel(QStringLiteral("Channel"), PanelMidiEditBox);
  stChan->setObjectName(QStringLiteral("stChan"));
  place(stChan);
  Chn = list("Chn", p.Chn, [this](int index) { SetChn(index); });
  // Added after the views of DeltaTime and Chn, this one has the last word on their visibility,
  // which ShowStates set from the fields just before.
  panelViews_.push_back([=, this] {
    stTicks->setVisible(stTicksVisible);
    deltaTime->setVisible(DeltaTimeVisible);
    stChan->setVisible(stChanVisible);
    Chn->setVisible(ChnVisible);
  });

  label("LblProgram", p.LblProgram);
  CProgram = list("CProgram", p.CProgram);
  label("LblNote", p.LblNote);
  Note = list("Note", p.Note);
  label("LblANote", p.LblANote);
  ANote = list("ANote", p.ANote);
  label("VelLabel", p.VelLabel);
  bar("Velocity", p.Velocity);
  label("PrLabel", p.PrLabel);
  bar("Pressure", p.Pressure);
  label("LvLabel", p.LvLabel);
  label("LblRangeTo", p.LblRangeTo);
  bar("Level", p.Level);
  label("PbLabel", p.PbLabel);
  bar("PitchBend", p.PitchBend);
  label("LblContr", p.LblContr);
  spin("Control", p.Control);
  spin("CVal", p.CVal);
  label("LblCtrlVal", p.LblCtrlVal);
  spin("CtrlValue", p.CtrlValue);
  label("lNoteDur", p.lNoteDur);
  spin("NoteDur", p.NoteDur);
  label("lNoteDurRes", p.lNoteDurRes);
  QWidget* panelSwitch = pairPanel("PanelSwitch");
  radio(panelSwitch, "SwitchOff", p.SwitchOff, p.SwitchOn);
  radio(panelSwitch, "SwitchOn", p.SwitchOn, p.SwitchOff);

  memo("StrEdit", p.StrEdit);
  spin("T_N", p.T_N);
  spin("T_D", p.T_D);
  spin("T_C", p.T_C);
  spin("T_32", p.T_32);
  spin("S_H", p.S_H);
  spin("S_M", p.S_M);
  spin("S_S", p.S_S);
  spin("S_F", p.S_F);
  spin("S_FF", p.S_FF);
  QWidget* panelKey = pairPanel("PanelKey");
  radio(panelKey, "SwitchMajor", p.SwitchMajor, p.SwitchMinor, [&p] { p.PanelKeyTag = 0; });
  radio(panelKey, "SwitchMinor", p.SwitchMinor, p.SwitchMajor, [&p] { p.PanelKeyTag = 1; });
  spin("KeyVal", p.KeyVal, [this] { KeyValChange(nullptr); });
  label("KeyMsg", p.KeyMsg);
  QPlainTextEdit* hexMemo = memo("HexMemo", p.HexMemo);
  QPlainTextEdit* charMemo = memo("CharMemo", p.CharMemo);
  // The data views only show HexArray: they take clicks, not typing.
  for (QPlainTextEdit* view : {hexMemo, charMemo}) {
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
  }
  const auto caretRule = [](QPlainTextEdit* view, auto rule) {
    return [view, rule] {
      QTextCursor cursor = view->textCursor();
      // A drag that selected text ends in a release too; moving the caret would drop the
      // selection.
      if (cursor.hasSelection()) return;
      // The rule gets the clicked position and answers with the one where the caret goes.
      cursor.setPosition(rule(cursor.position()));
      view->setTextCursor(cursor);
    };
  };
  // The filter sits on the viewport because a scroll area receives its mouse events there, not on
  // the memo.
  hexMemo->viewport()->installEventFilter(
      new ClickFilter(hexMemo, caretRule(hexMemo, [this](int pos) { return HexMemoClick(pos); })));
  charMemo->viewport()->installEventFilter(new ClickFilter(
      charMemo, caretRule(charMemo, [this](int pos) { return CharMemoClick(pos); })));

  auto* btnEditMode = new QPushButton(PanelMidiEditBox);
  btnEditMode->setObjectName(QStringLiteral("BtnEditMode"));
  place(btnEditMode);
  panelViews_.push_back([this, btnEditMode] { btnEditMode->setText(BtnEditModeText); });

  QWidget* panelType = pairPanel("PanelType");
  for (size_t k = 0; k < p.MType.size(); ++k) {
    auto* w = new QRadioButton(panelType);
    w->setObjectName(QStringLiteral("MType%1").arg(k));
    w->setAutoExclusive(false);
    panelType->layout()->addWidget(w);
    // k is copied, so each button keeps its own number for CheckMType; the views then show
    // whatever that left checked.
    connect(w, &QRadioButton::clicked, this,
            [&p, k, changed] { ui::Guard([&] { changed([&] { p.CheckMType(int(k)); }); }); });
    RadioField& field = p.MType[k];
    panelViews_.push_back([w, &field] {
      w->setText(field.Caption);
      w->setChecked(field.Checked);
      ShowStates(w, field);
    });
  }

  label("LblDataVal", p.LblDataVal);
  spin("DVal", p.DVal);
  QWidget* panelResolution = pairPanel("PanelResolution");
  // Only the ticks-per-quarter button runs the division handler, with its Tag 0.
  radio(panelResolution, "DResPPQN", p.DResPPQN, p.DResTPF, [this] { DResPPQNClick(0); });
  radio(panelResolution, "DResTPF", p.DResTPF, p.DResPPQN);
  label("LblSMPTE", p.LblSMPTE);
  spin("DSMPTE", p.DSMPTE);

  label("LblEventType", p.LblEventType);
  list("EType", p.EType);
  label("LblFChn", p.LblFChn);
  list("FChn", p.FChn);
  label("LblStTicks", p.LblStTicks);
  list("ETickOp", p.ETickOp);
  spin("EDelta", p.EDelta);
  label("LblVal1", p.LblVal1);
  list("EVal1Op", p.EVal1Op);
  // As pick replaces the plain setter, the index is stored first and EVal1Change then works with
  // the new choice.
  list("EVal1", p.EVal1, [this](int index) {
    PanelMidiEdit.EVal1.SetItemIndex(index);
    EVal1Change(nullptr);
  });
  spin("SEVal1", p.SEVal1);
  label("LblVal2", p.LblVal2);
  list("EVal2Op", p.EVal2Op);
  list("EVal2", p.EVal2, [this](int index) {
    PanelMidiEdit.EVal2.SetItemIndex(index);
    EVal2Change(nullptr);
  });
  spin("SEVal2", p.SEVal2);
  label("LblEText", p.LblEText);
  auto* eText = new QLineEdit(PanelMidiEditBox);
  eText->setObjectName(QStringLiteral("EText"));
  place(eText);
  // textEdited reports the user's edits only, so the setText in the view below does not come back
  // here.
  connect(eText, &QLineEdit::textEdited, this, [this, changed](const QString& text) {
    ui::Guard([&] { changed([&] { PanelMidiEdit.EText.Text = text; }); });
  });
  panelViews_.push_back([this, eText] {
    // setText puts the cursor at the end, so equal text is left alone and typing in the middle
    // keeps its place.
    if (eText->text() != PanelMidiEdit.EText.Text) eText->setText(PanelMidiEdit.EText.Text);
    ShowStates(eText, PanelMidiEdit.EText);
  });

  // These boxes stay hidden and outside the grid. No view is added for them, so ShowPanel does not
  // refresh their ticks.
  for (size_t k = 0; k < ClbTracksBox.size(); ++k) {
    auto* box = new ui::TCheckBox(PanelMidiEditBox, QStringLiteral("ClbTracks%1").arg(k));
    box->Tag = int(k);
    box->hide();
    // The box is the model's check state; ticking it by hand records the tick there.
    box->OnChange = [this, k](QObject*) {
      // k serves both arrays, so a box and its model entry must keep the same index. Changes made
      // while ShowPanel runs are not recorded.
      if (!showing_) ClbTracks[k].Checked = ClbTracksBox[k]->IsChecked();
    };
    ClbTracksBox[k] = box;
  }
  // Runs last, when every view is in the list, to fill the controls with the fields' present
  // values.
  ShowPanel();
}

void TFormMidiFile::ShowPanel() {
  // The earlier state is put back rather than false: a nested call would otherwise lift the guard
  // while the outer one is still setting controls.
  const bool wasShowing = showing_;
  showing_ = true;
  for (const auto& view : panelViews_) view();
  showing_ = wasShowing;
}
