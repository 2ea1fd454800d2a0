#pragma once
// What the effect loader asks of a plug-in host, the same for VST 2 and VST 3: a file name (an
// empty name unloads), opening, enabling, the editor, and the effect that goes into the audio
// chain's effect slot.
//
// A host checks its file before any plug-in code runs (see PluginFile.h). A plug-in that fails
// is unloaded again inside this process; no process is ever ended because of one.
//
// Threads: everything on the GUI thread, except Process, which the render thread calls while
// the host is in an effect slot. Take the host out of the slot (EffectSlot::SetEffect) before
// disabling, unloading or destroying it: the slot's swap guarantees the render thread has left.
#include <QString>
#include <atomic>
#include <memory>

#include "platform/audio/EffectInsert.h"

namespace platform::vst {

class EditorWindow;

class EffectHost : public audio::EffectInsert {
 public:
  EffectHost();
  ~EffectHost() override;
  EffectHost(const EffectHost&) = delete;
  EffectHost& operator=(const EffectHost&) = delete;

  // A new name unloads the plug-in that was loaded; an empty name only unloads.
  void SetFileName(const QString& path);
  QString FileName() const { return fileName_; }

  // Checks and loads the file, opens the plug-in and prepares it for the chain rate and up to
  // kMaxBlock frames a call. False, with ErrorText() set and nothing left loaded, on failure.
  bool Open();
  bool Opened() const { return opened_; }
  QString ErrorText() const { return error_; }

  // Processing on or off; while off the effect passes the sound unchanged.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_.load(std::memory_order_acquire); }

  // The effect for EffectSlot::SetEffect. It does not own the host.
  std::shared_ptr<audio::EffectInsert> Insert();

  // The plug-in has an editor.
  virtual bool EditorAvailable() const = 0;
  // Opens the editor in its window when it is not open, then shows and raises the window.
  void ShowEditor();
  void HideEditor();
  // Closes the editor inside its window (the window stays as it is).
  void DeactivateEditor();
  bool EditorWindowOpen() const;
  EditorWindow* Window() const { return window_.get(); }

  // Parameters by index, as normalised values 0 to 1; the text shows the value the plug-in
  // displays for it.
  virtual int ParameterCount() const = 0;
  virtual QString ParameterName(int index) const = 0;
  virtual QString ParameterDisplay(int index) const = 0;
  virtual void SetParameter(int index, double normalized) = 0;

  // The render thread's call: the stereo frames go through the plug-in in blocks of at most
  // kMaxBlock frames; while disabled or not loaded the sound passes unchanged.
  void Process(float* stereo, int frames) final;

  static constexpr int kMaxBlock = 2048;
  static constexpr double kSampleRate = audio::kChainRate;

 protected:
  virtual bool Load(const QString& path) = 0;  // false with SetError
  virtual void Unload() = 0;                   // safe when nothing is loaded
  virtual void Resume() = 0;                   // processing starts
  virtual void Suspend() = 0;                  // processing stops
  virtual bool OpenEditorIn(EditorWindow& window) = 0;
  virtual void CloseEditor() = 0;
  virtual QString Title() const = 0;
  // Render thread: a plug-in is loaded to process with; runs left_ and right_ through it.
  virtual bool CanProcess() const = 0;
  virtual void RunBlock(int frames) = 0;
  void SetError(const QString& text) { error_ = text; }
  bool EditorIsOpen() const { return editorOpen_; }
  // Editor closed, processing off, plug-in unloaded; derived destructors call it.
  void UnloadPlugin();

  // Frames of stereo audio for Process in planar buffers of kMaxBlock frames.
  float left_[kMaxBlock];
  float right_[kMaxBlock];

 private:
  QString fileName_;
  QString error_;
  bool opened_ = false;
  bool editorOpen_ = false;
  std::atomic<bool> enabled_{false};
  std::unique_ptr<EditorWindow> window_;
};

}  // namespace platform::vst
