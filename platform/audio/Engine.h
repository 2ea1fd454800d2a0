#pragma once
// The audio engine: the device back end, the render thread that keeps every open output's queue
// filled from its chain, the device streams that outputs share, and the hand-over of events to
// the GUI thread.
//
// Threads: create, configure and destroy on the GUI thread. The render thread pulls the chains
// of open outputs; device callbacks only take rendered audio from the outputs' queues. While
// every open output is settled (see Output.h) the render thread sleeps until woken.
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <semaphore>
#include <thread>

#include "platform/audio/DeviceBackend.h"
#include "platform/audio/GuiEvents.h"

namespace platform::audio {

class Output;
class OutputStream;

class Engine {
 public:
  // Without a render thread the caller runs RenderPass() itself (tests, offline renders).
  explicit Engine(std::shared_ptr<DeviceBackend> backend = MakeRtAudioBackend(),
                  bool renderThread = true);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  DeviceBackend& Backend() { return *backend_; }
  GuiEvents& Events() { return events_; }

  // Names of the playback and capture devices present now.
  QStringList PlaybackDevices();
  QStringList CaptureDevices();

  // One pass of the renderer: tops up the queue of every open output.
  void RenderPass();
  // Asks the render thread for a pass now (any thread but device callbacks). Whatever may
  // sound after a rest wakes the renderer: it ends the rest of every output.
  void WakeRenderer();
  // Called from Pull by a source that plays, even silence, and by a stage whose sound has not
  // died away yet: the block being rendered keeps its output from settling.
  void MarkActive() { active_.store(true, std::memory_order_relaxed); }
  bool TakeActivity() { return active_.exchange(false, std::memory_order_relaxed); }
  // True while the render thread sleeps for want of anything to render (tests).
  bool RendererResting() const { return resting_.load(); }
  // Returns once no render pass that had begun before the call is still running, so that what
  // the renderer could still see may be changed or freed.
  void SyncWithRenderer();

  // The device stream on `device`, shared by every output opened on that name.
  std::shared_ptr<OutputStream> AcquireOutputStream(const QString& device, QString* error);
  bool AddOutput(Output* output);
  void RemoveOutput(Output* output);

 private:
  void RenderLoop();
  bool AllSettled() const;

  std::shared_ptr<DeviceBackend> backend_;
  GuiEvents events_;
  std::map<QString, std::weak_ptr<OutputStream>> streams_;
  std::array<std::atomic<Output*>, 16> outputs_{};
  std::atomic<std::uint64_t> passes_{0};  // odd while a pass runs
  std::atomic<bool> quit_{false};
  std::counting_semaphore<> wake_{0};
  std::atomic<bool> wakePending_{false};  // at most one release outstanding
  std::atomic<bool> stirred_{false};
  std::atomic<bool> active_{false};
  std::atomic<bool> resting_{false};
  std::thread renderer_;
};

}  // namespace platform::audio
