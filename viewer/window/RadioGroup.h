#pragma once
// An exclusive group of menu items that remembers the item last chosen. Qt reports a click on
// the checked item of an exclusive group as triggered again; here such a click runs only the
// group's repeat handler, when it has one, and a click on another item runs the group's handler
// with that item. Every item carries its
// tag as data. GUI thread only.
#include <QActionGroup>
#include <QPointer>
#include <functional>

class QMenu;

namespace clefwarden {

class TRadioGroup : public QActionGroup {
 public:
  using THandler = std::function<void(QAction* item)>;
  TRadioGroup(QObject* parent, THandler onChoice, THandler onRepeat = {});

  // A new checkable item at the end of `menu`.
  QAction* Add(QMenu* menu, const QString& caption, int tag, const QString& name = {});
  // Checks the item from code and takes it as chosen; the handler does not run.
  void Check(QAction* item);
  // The item with that tag among the visible and hidden items; null when none has it.
  QAction* ByTag(int tag) const;
  // Removes the item from the group and its menu and frees it.
  void Remove(QAction* item);

  static int TagOf(const QAction* item);

 private:
  void Triggered(QAction* item);

  THandler onChoice_;
  THandler onRepeat_;
  QPointer<QAction> chosen_;
};

}  // namespace clefwarden
