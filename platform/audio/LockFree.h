#pragma once
// Lock-free queues shared by the audio threads. None of them allocates after construction, locks
// or waits, so device callbacks may use them.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::audio {

// Single producer, single consumer queue of preallocated slots. The producer fills the slot that
// WriteSlot() returns and publishes it; the consumer reads ReadSlot() in place and releases it.
template <typename T>
class SpscSlots {
 public:
  template <typename... Args>
  explicit SpscSlots(std::size_t capacity, const Args&... args) {
    slots_.reserve(capacity + 1);
    for (std::size_t i = 0; i < capacity + 1; ++i) slots_.emplace_back(args...);
  }

  std::size_t Capacity() const { return slots_.size() - 1; }
  // Number of published, unreleased slots; exact on either side for its own view.
  std::size_t Size() const {
    const std::size_t w = write_.load(std::memory_order_acquire);
    const std::size_t r = read_.load(std::memory_order_acquire);
    return w >= r ? w - r : w + slots_.size() - r;
  }

  // Producer side.
  T* WriteSlot() {
    const std::size_t w = write_.load(std::memory_order_relaxed);
    if (Next(w) == read_.load(std::memory_order_acquire)) return nullptr;
    return &slots_[w];
  }
  void Publish() {
    write_.store(Next(write_.load(std::memory_order_relaxed)), std::memory_order_release);
  }

  // Consumer side.
  T* ReadSlot() {
    const std::size_t r = read_.load(std::memory_order_relaxed);
    if (r == write_.load(std::memory_order_acquire)) return nullptr;
    return &slots_[r];
  }
  void Release() {
    read_.store(Next(read_.load(std::memory_order_relaxed)), std::memory_order_release);
  }

 private:
  std::size_t Next(std::size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }

  std::vector<T> slots_;
  alignas(64) std::atomic<std::size_t> write_{0};
  alignas(64) std::atomic<std::size_t> read_{0};
};

// Single producer, single consumer ring of floats.
class SpscFloatRing {
 public:
  explicit SpscFloatRing(std::size_t capacity) : data_(capacity + 1) {}

  std::size_t Capacity() const { return data_.size() - 1; }
  std::size_t Readable() const {
    const std::size_t w = write_.load(std::memory_order_acquire);
    const std::size_t r = read_.load(std::memory_order_acquire);
    return w >= r ? w - r : w + data_.size() - r;
  }
  std::size_t Writable() const { return Capacity() - Readable(); }

  // Producer: writes what fits and returns how many floats were written.
  std::size_t Write(const float* src, std::size_t n) {
    const std::size_t w = write_.load(std::memory_order_relaxed);
    const std::size_t r = read_.load(std::memory_order_acquire);
    const std::size_t free = (r > w ? r - w : r + data_.size() - w) - 1;
    n = std::min(n, free);
    const std::size_t first = std::min(n, data_.size() - w);
    std::memcpy(data_.data() + w, src, first * sizeof(float));
    std::memcpy(data_.data(), src + first, (n - first) * sizeof(float));
    write_.store((w + n) % data_.size(), std::memory_order_release);
    return n;
  }

  // Consumer: reads up to n floats and returns how many were read; a null dst only discards.
  std::size_t Read(float* dst, std::size_t n) {
    const std::size_t r = read_.load(std::memory_order_relaxed);
    const std::size_t w = write_.load(std::memory_order_acquire);
    const std::size_t avail = w >= r ? w - r : w + data_.size() - r;
    n = std::min(n, avail);
    if (dst) {
      const std::size_t first = std::min(n, data_.size() - r);
      std::memcpy(dst, data_.data() + r, first * sizeof(float));
      std::memcpy(dst + first, data_.data(), (n - first) * sizeof(float));
    }
    read_.store((r + n) % data_.size(), std::memory_order_release);
    return n;
  }

 private:
  std::vector<float> data_;
  alignas(64) std::atomic<std::size_t> write_{0};
  alignas(64) std::atomic<std::size_t> read_{0};
};

// Bounded queue for many producers and many consumers (sequence numbers per cell); T must be
// trivially copyable.
template <typename T>
class MpmcQueue {
 public:
  explicit MpmcQueue(std::size_t capacityPowerOfTwo)
      : cells_(new Cell[capacityPowerOfTwo]), mask_(capacityPowerOfTwo - 1) {
    for (std::size_t i = 0; i < capacityPowerOfTwo; ++i)
      cells_[i].sequence.store(i, std::memory_order_relaxed);
  }

  bool Push(const T& value) {
    std::size_t pos = enqueue_.load(std::memory_order_relaxed);
    for (;;) {
      Cell& cell = cells_[pos & mask_];
      const std::size_t seq = cell.sequence.load(std::memory_order_acquire);
      const auto diff = static_cast<std::ptrdiff_t>(seq) - static_cast<std::ptrdiff_t>(pos);
      if (diff == 0) {
        if (enqueue_.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
          cell.value = value;
          cell.sequence.store(pos + 1, std::memory_order_release);
          return true;
        }
      } else if (diff < 0) {
        return false;  // full
      } else {
        pos = enqueue_.load(std::memory_order_relaxed);
      }
    }
  }

  bool Pop(T& out) {
    std::size_t pos = dequeue_.load(std::memory_order_relaxed);
    for (;;) {
      Cell& cell = cells_[pos & mask_];
      const std::size_t seq = cell.sequence.load(std::memory_order_acquire);
      const auto diff = static_cast<std::ptrdiff_t>(seq) - static_cast<std::ptrdiff_t>(pos + 1);
      if (diff == 0) {
        if (dequeue_.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
          out = cell.value;
          cell.sequence.store(pos + mask_ + 1, std::memory_order_release);
          return true;
        }
      } else if (diff < 0) {
        return false;  // empty
      } else {
        pos = dequeue_.load(std::memory_order_relaxed);
      }
    }
  }

 private:
  struct Cell {
    std::atomic<std::size_t> sequence;
    T value;
  };
  std::unique_ptr<Cell[]> cells_;
  const std::size_t mask_;
  alignas(64) std::atomic<std::size_t> enqueue_{0};
  alignas(64) std::atomic<std::size_t> dequeue_{0};
};

}  // namespace platform::audio
