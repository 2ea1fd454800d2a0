#pragma once
// The top-level window that holds a plug-in's editor. The plug-in draws into the window's own
// X11 window (its id is the parent handed to the plug-in); closing the window only hides it,
// the editor stays open until its host closes it.
//
// Threads: GUI thread only.
#include <QWidget>
#include <functional>

namespace platform::vst {

class EditorWindow final : public QWidget {
 public:
  explicit EditorWindow(const QString& title);

  // The native window id to embed into, 0 when the windowing system is not X11.
  quintptr NativeParent();
  // The editor's size in pixels, from the plug-in.
  void SetEditorSize(int width, int height);
  // Runs when the window got a new size from the window manager or the user.
  std::function<void(int width, int height)> OnResized;

  // True when editors can be embedded here (the X11 platform of Qt).
  static bool CanEmbed();

 protected:
  void closeEvent(class QCloseEvent* event) override;
  void resizeEvent(class QResizeEvent* event) override;

 private:
  bool settingSize_ = false;
};

}  // namespace platform::vst
