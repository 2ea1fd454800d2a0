#pragma once
// The VST 3 host: the first audio effect class of a ".vst3" bundle, its processor set up for
// the chain rate, 32-bit samples and blocks of up to 2048 frames, its edit controller (a class
// of its own or the component itself, connected to the component when both have connection
// points) and its editor view attached to an X11 window, with the Linux run loop serviced by
// the Qt event loop. Main buses are asked for stereo, else mono (a mono plug-in gets the mix of
// both channels and its output goes to both); auxiliary inputs get silence.
//
// Parameter edits from the editor or SetParameter reach the processor as IParameterChanges in
// the next block, through a lock-free queue; the values the processor reports back (meters)
// reach the controller on the GUI thread the same way.
//
// Threads: see EffectHost.h. The controller and view are called on the GUI thread only.
#include <QTimer>
#include <memory>
#include <vector>

#include "platform/audio/LockFree.h"
#include "platform/vst/EffectHost.h"
#include "platform/vst/Library.h"
#include "platform/vst/Vst3Objects.h"

namespace platform::vst {

class Vst3Host final : public EffectHost {
 public:
  Vst3Host();
  ~Vst3Host() override;

  bool EditorAvailable() const override;
  int ParameterCount() const override;
  QString ParameterName(int index) const override;
  QString ParameterDisplay(int index) const override;
  void SetParameter(int index, double normalized) override;
  // Input and output channels of the main buses after the arrangement.
  int MainInputChannels() const { return mainIn_; }
  int MainOutputChannels() const { return mainOut_; }

  // Parameter edits queued for the processor (the component handler's and SetParameter's).
  void QueueEdit(v3::ParamID id, v3::ParamValue value);
  void ResizeFromPlugin(v3::IPlugView* view, v3::ViewRect* rect);
  // Hands the processor's output parameter values (meters) to the controller; a timer does it
  // while the host is enabled.
  void DeliverOutputValues();

 protected:
  bool Load(const QString& path) override;
  void Unload() override;
  void Resume() override;
  void Suspend() override;
  bool OpenEditorIn(EditorWindow& window) override;
  void CloseEditor() override;
  QString Title() const override { return className_.isEmpty() ? FileName() : className_; }

  bool CanProcess() const override { return processor_ != nullptr; }
  void RunBlock(int frames) override;

 private:
  class Handler;
  class Frame;
  struct Edit {
    v3::ParamID id = 0;
    v3::ParamValue value = 0;
  };
  struct Bus {
    std::vector<std::vector<float>> channels;
    std::vector<float*> pointers;
  };

  bool CreateController();
  bool ArrangeBuses();
  void PrepareBuses();

  Library library_;
  v3::ModuleExitProc moduleExit_ = nullptr;
  v3::IPluginFactory* factory_ = nullptr;
  v3::IComponent* component_ = nullptr;
  v3::IAudioProcessor* processor_ = nullptr;
  v3::IEditController* controller_ = nullptr;
  bool separateController_ = false;
  v3::IConnectionPoint* componentPoint_ = nullptr;
  v3::IConnectionPoint* controllerPoint_ = nullptr;
  v3::IPlugView* view_ = nullptr;
  EditorWindow* editorWindow_ = nullptr;
  QString className_;

  v3host::HostApplication hostApp_;
  std::unique_ptr<Handler> handler_;
  std::unique_ptr<Frame> frame_;
  v3host::RunLoop runLoop_;

  // Render thread.
  v3host::ParameterChanges inChanges_, outChanges_;
  v3host::EmptyEventList inEvents_, outEvents_;
  v3::ProcessContext context_{};
  std::vector<Bus> inBuses_, outBuses_;
  std::vector<v3::AudioBusBuffers> inBuffers_, outBuffers_;
  int mainIn_ = 0, mainOut_ = 0;
  audio::SpscSlots<Edit> edits_{256};
  audio::SpscSlots<Edit> outputs_{256};  // render thread to GUI thread
  QTimer outputTimer_;
};

}  // namespace platform::vst
