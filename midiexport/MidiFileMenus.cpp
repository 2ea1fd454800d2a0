// The tool window's insert-event menu and shortcut actions, the device entries of its Settings
// menu, its test panels, and the focus and clipboard services its commands ask for.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QTableView>
#include <functional>
#include <map>
#include <string>

#include "midiexport/UnitMidiFile.h"
#include "midiexport/sequence/model/InsertMenu.h"
#include "ui/Events.h"
#include "ui/SpeedButton.h"

// Popup entries and Ctrl shortcuts both end here with the two bytes from their table row, so an
// event goes in the same way from either.
void TFormMidiFile::RunInsert(uint8_t E, uint8_t Parm) {
  AddEvent(E, Parm);
  ShowModel();
}

// A submenu is made where its first entry comes, so the tree keeps the table's order.
void TFormMidiFile::CreateInsertMenu() {
  PopEvnt = new QMenu(this);
  PopEvnt->setObjectName(QStringLiteral("PopEvnt"));
  // Keyed by std::string so that names match by their text; with const char* keys the map would
  // compare addresses.
  std::map<std::string, QMenu*> submenus;
  std::function<QMenu*(const char*)> menuOf = [&](const char* name) -> QMenu* {
    if (!name) return PopEvnt;
    if (auto it = submenus.find(name); it != submenus.end()) return it->second;
    // The result is used unchecked, so each parent name in the tables must be known to
    // FindInsertSubmenu, and each chain of parents must end in null or the recursion never stops.
    const midiseq::InsertSubmenu* s = midiseq::FindInsertSubmenu(name);
    // Parents are made first: for an entry in B, where B lies in A, A goes into PopEvnt, then B
    // into A, then the entry into B. The next entry of B finds it in the map.
    QMenu* parent = menuOf(s->Parent);
    QMenu* menu = parent->addMenu(QString::fromLatin1(s->Caption));
    menu->setObjectName(QString::fromLatin1(s->Name));
    menu->menuAction()->setObjectName(QString::fromLatin1(s->Name));
    submenus[name] = menu;
    return menu;
  };
  for (const midiseq::InsertItem& item : midiseq::kInsertItems) {
    QAction* a = menuOf(item.Parent)->addAction(QString::fromLatin1(item.Caption));
    a->setObjectName(QString::fromLatin1(item.Name));
    // Copied for the handler, which captures them by value because it runs long after this loop
    // has ended.
    const uint8_t e = item.E, parm = item.Parm;
    connect(a, &QAction::triggered, this,
            [this, e, parm] { ui::Guard([&] { RunInsert(e, parm); }); });
  }

  // The action list: window-wide shortcuts, so keys pressed in another window never reach it.
  for (int i = 1; i <= midiseq::kShortcutActionCount; ++i) {
    // Actions count from 1 and the table from 0: i = 1 reads entry 0, is named Action1, answers to
    // Ctrl+1 and is stored in Action[1].
    const midiseq::ShortcutAction& s = midiseq::kShortcutActions[size_t(i - 1)];
    QAction* a = new QAction(QString::fromLatin1(s.Caption), this);
    a->setObjectName(QStringLiteral("Action%1").arg(i));
    // Digit keys have consecutive codes, so this holds for i up to 9; 10 would give the colon key.
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + i)));
    a->setShortcutContext(Qt::WindowShortcut);
    const uint8_t e = s.E, parm = s.Parm;
    connect(a, &QAction::triggered, this,
            [this, e, parm] { ui::Guard([&] { RunInsert(e, parm); }); });
    // A shortcut works only while its action belongs to a widget, and these actions are put in no
    // menu here.
    addAction(a);
    Action[size_t(i)] = a;
  }
}

// PopMainSettings must exist before this call, since the submenus and the last two entries are
// added to it.
void TFormMidiFile::CreateDeviceMenus() {
  const auto submenu = [](QMenu* parent, const char* name, const char* caption) {
    QMenu* menu = parent->addMenu(QString::fromLatin1(caption));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
  };
  MMidiOut = submenu(PopMainSettings, "MMidiOut", "MIDI Output");
  MSynth = MakeEntry(MMidiOut, "MSynth", "Internal synth");
  MSynth->setEnabled(false);
  MWin32 = submenu(MMidiOut, "MWin32", "System MIDI");
  MW32Refresh = MakeEntry(MWin32, "MW32Refresh", "Refresh device");
  MW32Mapper = MakeEntry(MWin32, "MW32Mapper", "Default device");
  MMidiIn = submenu(PopMainSettings, "MMidiIn", "MIDI Input");
  MInWin32 = submenu(MMidiIn, "MInWin32", "System MIDI");
  MIW32Refresh = MakeEntry(MInWin32, "MIW32Refresh", "Refresh devices");
  MIOConf = MakeEntry(PopMainSettings, "MIOConf", "MIDI I/O options");
  MLoopSong = MakeEntry(PopMainSettings, "MLoopSong", "Loop song");
}

void TFormMidiFile::CreateTestPanels(QLayout* layout) {
  // The button comes back through a reference to the member pointer, so one helper can fill a
  // different member for each panel.
  const auto panel = [&](const char* name, const char* button, const char* caption,
                         ui::TSpeedButton*& made) {
    auto* w = new QWidget(this);
    w->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    made = new ui::TSpeedButton(w, QString::fromLatin1(button));
    made->setText(QString::fromLatin1(caption));
    row->addWidget(made);
    // An explicit hide outlasts the showing of the window, so the panel stays out of sight and
    // takes no room in the layout until something shows it.
    w->hide();
    layout->addWidget(w);
    return w;
  };
  PanelTest = panel("PanelTest", "SpBtnTest", "Test", SpBtnTest);
  PanelTest2 = panel("PanelTest2", "SpBtnTest2", "Test2", SpBtnTest2);
}

bool TFormMidiFile::EventsHasFocus() const {
  // This asks for the window's own focus widget, which it keeps while another window is active, so
  // the answer can be true then as well. A child of the view holding the focus gives false.
  return focusWidget() == EventsView;
}

void TFormMidiFile::PutOnClipboard(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}
