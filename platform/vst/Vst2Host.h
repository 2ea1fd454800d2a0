#pragma once
// The VST 2 host: one plug-in from an ELF shared object exporting "VSTPluginMain" or "main",
// opened at the chain rate with blocks of up to 2048 frames, processed with processReplacing.
// A mono plug-in gets the mix of both channels and its output goes to both; extra inputs get
// silence, extra outputs are dropped.
//
// Threads: see EffectHost.h. The host callback answers on any thread the plug-in calls it from.
#include <QTimer>
#include <vector>

#include "platform/vst/EffectHost.h"
#include "platform/vst/Library.h"
#include "platform/vst/Vst2Abi.h"

namespace platform::vst {

class Vst2Host final : public EffectHost {
 public:
  Vst2Host();
  ~Vst2Host() override;

  // One idle call of the plug-in.
  void Idle();
  // The plug-in's category, as VST 2 numbers them (0 when none is given).
  int Category() const;
  QString EffectName() const;

  bool EditorAvailable() const override;
  int ParameterCount() const override;
  QString ParameterName(int index) const override;
  QString ParameterDisplay(int index) const override;
  void SetParameter(int index, double normalized) override;

  // The answer to a plug-in's call (public for the callback trampoline).
  std::intptr_t Answer(v2::AEffect* effect, std::int32_t opcode, std::int32_t index,
                       std::intptr_t value, void* ptr, float opt);

 protected:
  bool Load(const QString& path) override;
  void Unload() override;
  void Resume() override;
  void Suspend() override;
  bool OpenEditorIn(EditorWindow& window) override;
  void CloseEditor() override;
  QString Title() const override;

  bool CanProcess() const override { return effect_ != nullptr; }
  void RunBlock(int frames) override;

 private:
  std::intptr_t Dispatch(std::int32_t opcode, std::int32_t index = 0, std::intptr_t value = 0,
                         void* ptr = nullptr, float opt = 0) const;
  void ResizeEditor(int width, int height);

  Library library_;
  v2::AEffect* effect_ = nullptr;
  int inputs_ = 0, outputs_ = 0;
  std::vector<std::vector<float>> inBuffers_, outBuffers_;
  std::vector<float*> inPtrs_, outPtrs_;
  v2::TimeInfo audioTime_{};  // written and read on the render thread
  v2::TimeInfo guiTime_{};
  double samplePos_ = 0;  // render thread
  QTimer editorIdle_;
  EditorWindow* editorWindow_ = nullptr;
};

}  // namespace platform::vst
