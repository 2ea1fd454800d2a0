// The device set-up messages: resets, master volume, NRPN, channel faders and instrument
// assignment.
#include <initializer_list>

#include "viewer/player/MidiDriver.h"

namespace clefwarden::player {

namespace {

// Does nothing without an output, so the callers need not check for one.
void SendLong(TMidiOutput* Out, std::initializer_list<uint8_t> Bytes) {
  if (Out) Out->PutLong(Bytes.begin(), Bytes.size());
}

}  // namespace

void TMidiDriver::ResetDevice(TMIDIMode Mode) {
  // Stored even when no message follows, since AssignInstrument chooses its bank messages by it.
  fMidiMode = Mode;
  switch (Mode) {
    case GM:
      SendLong(MidiOut, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
      break;
    case GM2:
      SendLong(MidiOut, {0xF0, 0x7E, 0x7F, 0x09, 0x03, 0xF7});
      break;
    case GS:
      // The 0x41 before F7 is a checksum: 0x40 + 0x00 + 0x7F + 0x00 = 0xBF, and 0x41 more gives
      // 0x100, whose low seven bits are 0.
      SendLong(MidiOut, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
      break;
    default:
      break;
  }
}

void TMidiDriver::SetMasterVolume(uint8_t MSB, uint8_t LSB) {
  // The low byte goes first in this message, against the parameter order.
  SendLong(MidiOut, {0xF0, 0x7F, 0x7F, 0x04, 0x01, LSB, MSB, 0xF7});
  PostNRPN(0x58, 0x70, MSB);
}

// Controllers 0x63 and 0x62 select the parameter and 6 sets it. The closing 0x7F pair deselects
// it, so that a later data entry does not change it.
void TMidiDriver::PostNRPN(uint8_t Coarse, uint8_t Fine, uint8_t Value) {
  SendLong(MidiOut, {0xB0, 0x63, Coarse});
  SendLong(MidiOut, {0xB0, 0x62, Fine});
  SendLong(MidiOut, {0xB0, 0x06, Value});
  SendLong(MidiOut, {0xB0, 0x64, 0x7F});
  SendLong(MidiOut, {0xB0, 0x65, 0x7F});
}

void TMidiDriver::SetChannelFader(int Channel, uint8_t Value, TFaderType Fader) {
  // Indexed by Fader, so the order must follow TFaderType.
  static constexpr uint8_t kControllers[] = {7, 10, 11, 91, 93, 94};
  if (Channel < 0 || Channel > 15 || Fader < ftVolume || Fader > ftDelay) return;
  SendShort(static_cast<uint8_t>(0xB0 | Channel), kControllers[Fader], Value);
}

void TMidiDriver::AssignInstrument(int Channel, const TInstrument& Instrument) {
  if (Channel < 0 || Channel > 15) return;
  // A program outside 0..127 (the percussion entry has none) would put a status byte where
  // the program belongs: nothing is sent.
  if (Instrument.Patch < 1 || Instrument.Patch > 128) return;
  const auto c = static_cast<uint8_t>(Channel);
  // Bank messages precede the program change, which is what makes a bank selection take effect.
  switch (fMidiMode.load()) {
    case GM2:
      if (c == 9) {
        ReportDeviceEvent(0xB9, 0, 120);
        ReportDeviceEvent(0xB9, 32, 0);
      } else {
        ReportDeviceEvent(0xB0 | c, 0, 121);
        ReportDeviceEvent(0xB0 | c, 32, Instrument.Bank);
      }
      break;
    case GS:
      ReportDeviceEvent(0xB0 | c, 0, Instrument.Bank);
      break;
    default:
      break;
  }
  // Patch counts from 1, the MIDI program from 0: 128 is sent as 127.
  ReportDeviceEvent(0xC0 | c, Instrument.Patch - 1, 0);
}

void TMidiDriver::ReportDeviceEvent(uint8_t Status, uint8_t Data1, uint8_t Data2) {
  FEvent.Event = Status;
  FEvent.Data1 = Data1;
  FEvent.Data2 = Data2;
  if (!SendShort(Status, Data1, Data2)) return;
  // The window hears only of messages that were sent, and gets its own copy of FEvent, which the
  // next call overwrites.
  SendSync(nullptr, [Event = FEvent](TMidiPlayerWindow& w) {
    w.MidiEvent(0, Event);
    return int32_t{0};
  });
}

}  // namespace clefwarden::player
