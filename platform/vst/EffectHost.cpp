#include "platform/vst/EffectHost.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

#include "platform/vst/EditorWindow.h"

namespace platform::vst {

namespace {
[[maybe_unused]] bool OnGuiThread() {
  return QCoreApplication::instance() &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}
}  // namespace

EffectHost::EffectHost() = default;

// Derived hosts unload in their own destructors, while their plug-in is still theirs.
EffectHost::~EffectHost() = default;

void EffectHost::SetFileName(const QString& path) {
  Q_ASSERT(OnGuiThread());
  UnloadPlugin();
  fileName_ = path;
}

bool EffectHost::Open() {
  Q_ASSERT(OnGuiThread());
  UnloadPlugin();
  error_.clear();
  if (fileName_.isEmpty()) {
    error_ = QStringLiteral("no plug-in file");
    return false;
  }
  if (!Load(fileName_)) {
    Unload();
    return false;
  }
  opened_ = true;
  return true;
}

void EffectHost::SetEnabled(bool enabled) {
  Q_ASSERT(OnGuiThread());
  if (!opened_ || enabled == Enabled()) return;
  if (enabled) {
    Resume();
    enabled_.store(true, std::memory_order_release);
  } else {
    enabled_.store(false, std::memory_order_release);
    Suspend();
  }
}

std::shared_ptr<audio::EffectInsert> EffectHost::Insert() {
  return std::shared_ptr<audio::EffectInsert>(std::shared_ptr<void>(), this);
}

void EffectHost::ShowEditor() {
  Q_ASSERT(OnGuiThread());
  if (!opened_ || !EditorAvailable()) return;
  if (!window_) window_ = std::make_unique<EditorWindow>(Title());
  if (!editorOpen_ && EditorWindow::CanEmbed()) editorOpen_ = OpenEditorIn(*window_);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void EffectHost::HideEditor() {
  if (window_) window_->hide();
}

void EffectHost::DeactivateEditor() {
  if (!editorOpen_) return;
  CloseEditor();
  editorOpen_ = false;
}

bool EffectHost::EditorWindowOpen() const {
  return window_ && window_->isVisible();
}

void EffectHost::UnloadPlugin() {
  // The editor closes, and its window goes, before the plug-in is unloaded.
  DeactivateEditor();
  window_.reset();
  if (opened_) {
    SetEnabled(false);
    opened_ = false;
  }
  Unload();
}

void EffectHost::Process(float* stereo, int frames) {
  if (!Enabled() || !CanProcess()) return;
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, kMaxBlock);
    float* block = stereo + 2 * done;
    for (int i = 0; i < n; ++i) {
      left_[i] = block[2 * i];
      right_[i] = block[2 * i + 1];
    }
    RunBlock(n);
    for (int i = 0; i < n; ++i) {
      block[2 * i] = left_[i];
      block[2 * i + 1] = right_[i];
    }
    done += n;
  }
}

}  // namespace platform::vst
