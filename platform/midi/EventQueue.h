#pragma once
// A bounded single-producer single-consumer queue of fixed-size entries, lock-free on both
// sides and without allocation after construction. The consumer may run on an audio thread.
#include <atomic>
#include <cstddef>
#include <vector>

namespace platform::midi {

template <class T>
class EventQueue {
 public:
  // `capacity` is rounded up to a power of two.
  explicit EventQueue(size_t capacity) {
    size_t n = 1;
    while (n < capacity) n <<= 1;
    slots_.resize(n);
    mask_ = n - 1;
  }

  size_t Capacity() const { return slots_.size(); }

  // Producer: entries free now.
  size_t FreeSpace() const {
    return slots_.size() -
           (tail_.load(std::memory_order_relaxed) - head_.load(std::memory_order_acquire));
  }

  // Producer: false when the queue is full.
  bool Push(const T& value) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == slots_.size()) return false;
    slots_[tail & mask_] = value;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer: false when the queue is empty.
  bool Pop(T& value) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    value = slots_[head & mask_];
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

 private:
  std::vector<T> slots_;
  size_t mask_ = 0;
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace platform::midi
