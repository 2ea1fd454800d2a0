#pragma once
// The insert-event menu `PopEvnt` and the shortcut actions as data: every entry names the status
// byte `E` and the parameter `Parm` (controller number or meta type) that AddEvent inserts. The
// window builds its menu tree from these tables; tests read them without a window.
#include <array>
#include <cstdint>

namespace midiseq {

// A submenu of `PopEvnt`; Parent is the name of the submenu holding it, null at the top level.
struct InsertSubmenu {
  const char* Name;
  const char* Caption;
  const char* Parent;
};

// One entry that inserts an event. Parent names its submenu, null at the top level.
struct InsertItem {
  const char* Parent;
  const char* Name;
  const char* Caption;
  uint8_t E;
  uint8_t Parm;
};

constexpr int kInsertSubmenuCount = 13;
constexpr int kInsertItemCount = 117;
extern const std::array<InsertSubmenu, kInsertSubmenuCount> kInsertSubmenus;
// In menu order: a submenu takes its place where its first entry comes.
extern const std::array<InsertItem, kInsertItemCount> kInsertItems;

// The submenu of that name, or null.
const InsertSubmenu* FindInsertSubmenu(const char* name);
// The entry of that name, or null.
const InsertItem* FindInsertItem(const char* name);

// The action list `Shortcuts`: Action1 to Action5 on Ctrl+1 to Ctrl+5.
struct ShortcutAction {
  const char* Caption;
  uint8_t E;
  uint8_t Parm;
};
constexpr int kShortcutActionCount = 5;
extern const std::array<ShortcutAction, kShortcutActionCount> kShortcutActions;

}  // namespace midiseq
