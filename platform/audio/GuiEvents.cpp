/*
 * Funnels records pushed by many threads into at most one waiting queued call on context_'s
 * thread, which pops them and delivers each to its target if that is still attached.
 */
#include "platform/audio/GuiEvents.h"

#include <QMetaObject>

namespace platform::audio {

GuiEvents::GuiEvents() : context_(std::make_unique<QObject>()) {}

GuiEvents::~GuiEvents() = default;

bool GuiEvents::Post(const GuiEvent& event) {
  if (!queue_.Push(event)) return false;
  Schedule();
  return true;
}

void GuiEvents::Schedule() {
  if (scheduled_.exchange(true, std::memory_order_acq_rel)) return;
  QMetaObject::invokeMethod(
      context_.get(),
      [this] {
        // Cleared before draining, so a record pushed after the last Pop queues a fresh call;
        // clearing afterwards could leave it stranded in the queue.
        scheduled_.store(false, std::memory_order_release);
        DrainNow();
      },
      Qt::QueuedConnection);
}

void GuiEvents::Attach(EventTarget* target) {
  targets_.insert(target);
}

void GuiEvents::Detach(EventTarget* target) {
  targets_.erase(target);
}

void GuiEvents::DrainNow() {
  GuiEvent event;
  // A bounded round, so that handlers which cause more events cannot hold the GUI thread.
  for (int budget = 4096; budget > 0; --budget) {
    if (!queue_.Pop(event)) return;
    if (targets_.count(event.target)) event.target->DeliverOnGui(event);
  }
  Schedule();
}

}  // namespace platform::audio
