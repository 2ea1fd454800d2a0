#pragma once
// Splits a MIDI byte stream into short messages and system exclusive data: running status,
// real-time bytes between the bytes of another message, SysEx cut short by a status byte.
#include <cstddef>
#include <cstdint>

#include "platform/midi/MidiSystem.h"

namespace platform::midi {

class MidiStreamParser {
 public:
  // onShort(uint32_t packed); onSysExByte(uint8_t) gets every SysEx byte, F0 and F7 included;
  // onSysExEnd(bool complete) follows the last one (complete when it ended with F7).
  template <class OnShort, class OnSysExByte, class OnSysExEnd>
  void Feed(const uint8_t* bytes, size_t size, OnShort&& onShort, OnSysExByte&& onSysExByte,
            OnSysExEnd&& onSysExEnd) {
    for (size_t i = 0; i < size; ++i) {
      const uint8_t b = bytes[i];
      if (b >= 0xF8) {
        onShort(uint32_t{b});
      } else if (b == 0xF0) {
        if (inSysEx_) onSysExEnd(false);
        inSysEx_ = true;
        status_ = 0;
        onSysExByte(b);
      } else if (b == 0xF7) {
        if (inSysEx_) {
          onSysExByte(b);
          onSysExEnd(true);
          inSysEx_ = false;
        }
      } else if (b & 0x80) {
        if (inSysEx_) {
          onSysExEnd(false);
          inSysEx_ = false;
        }
        status_ = b;
        have_ = 0;
        need_ = ShortMessageLength(b) - 1;
        if (need_ == 0) {
          onShort(uint32_t{b});
          status_ = 0;
        }
      } else if (inSysEx_) {
        onSysExByte(b);
      } else if (status_ != 0) {
        data_[have_++] = b;
        if (have_ == need_) {
          onShort(uint32_t{status_} | uint32_t{data_[0]} << 8 |
                  (need_ > 1 ? uint32_t{data_[1]} << 16 : 0));
          have_ = 0;
          if (status_ >= 0xF0) status_ = 0;  // system common messages set no running status
        }
      }
    }
  }

  void Reset() {
    status_ = 0;
    have_ = need_ = 0;
    inSysEx_ = false;
  }

 private:
  uint8_t status_ = 0;
  uint8_t data_[2] = {0, 0};
  unsigned have_ = 0;
  unsigned need_ = 0;
  bool inSysEx_ = false;
};

}  // namespace platform::midi
