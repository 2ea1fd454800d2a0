/*
 * Fixes the memory layout, function signatures and numbers through which a host and a separately
 * built VST 2 plug-in understand each other. The plug-in's entry point takes a HostCallback and
 * returns an AEffect; from then on the host calls through the pointers in that structure, and the
 * plug-in calls back with its own set of opcodes. Both directions share one argument list, whose
 * index, value, ptr and opt change meaning with the opcode. Field order, widths and enum values
 * are therefore binary contract: changing one still compiles but breaks loaded plug-ins.
 */
#pragma once
// Our declarations of the published VST 2.4 binary interface: the effect structure a plug-in
// hands out, the host callback it calls, and the opcodes and structures we use.
#include <cstdint>

namespace platform::vst::v2 {

// Declared ahead because the function types below take an AEffect pointer, while the structure
// itself holds members of those types.
struct AEffect;

using HostCallback = std::intptr_t (*)(AEffect* effect, std::int32_t opcode, std::int32_t index,
                                       std::intptr_t value, void* ptr, float opt);
using DispatcherProc = std::intptr_t (*)(AEffect* effect, std::int32_t opcode, std::int32_t index,
                                         std::intptr_t value, void* ptr, float opt);
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, std::int32_t frames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                   std::int32_t frames);
using SetParameterProc = void (*)(AEffect* effect, std::int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, std::int32_t index);
// The entry point, exported as "VSTPluginMain" or, by older plug-ins, "main".
using EntryProc = AEffect* (*)(HostCallback host);

// Vst2Host::Load compares this with the first field of the returned structure before it uses the
// other fields.
constexpr std::int32_t kEffectMagic = 0x56737450;  // 'VstP'

// The plug-in allocates this and frees it while handling effClose, so the host must not touch it
// after that call.
struct AEffect {
  std::int32_t magic;
  DispatcherProc dispatcher;
  ProcessProc process;  // accumulating, deprecated
  SetParameterProc setParameter;
  GetParameterProc getParameter;
  std::int32_t numPrograms;
  std::int32_t numParams;
  std::int32_t numInputs;
  std::int32_t numOutputs;
  std::int32_t flags;
  std::intptr_t resvd1;  // for the host: our host object
  std::intptr_t resvd2;
  std::int32_t initialDelay;
  std::int32_t realQualities;
  std::int32_t offQualities;
  float ioRatio;
  void* object;
  void* user;
  std::int32_t uniqueID;
  std::int32_t version;
  // Overwrites the output buffers, whereas process adds to what they already hold and needs them
  // cleared first.
  ProcessProc processReplacing;
  ProcessDoubleProc processDoubleReplacing;
  char future[56];
};

// Bit masks to test with &, since a plug-in may set several: an effect with an editor that can
// replace has 1 + 16 = 17.
enum EffectFlags : std::int32_t {
  kFlagsHasEditor = 1 << 0,
  kFlagsCanReplacing = 1 << 4,
  kFlagsProgramChunks = 1 << 5,
  kFlagsIsSynth = 1 << 8,
  kFlagsNoSoundInStop = 1 << 9,
};

// Opcodes the host sends through the dispatcher.
enum EffectOpcode : std::int32_t {
  effOpen = 0,
  effClose = 1,
  effGetParamLabel = 6,
  effGetParamDisplay = 7,
  effGetParamName = 8,
  effSetSampleRate = 10,
  effSetBlockSize = 11,
  // The value argument carries the state: 1 switches processing on, 0 switches it off.
  effMainsChanged = 12,
  // ptr is the address of an ERect pointer, which the plug-in points at its own rectangle.
  effEditGetRect = 13,
  // ptr is the native parent window handle itself, not the address of one.
  effEditOpen = 14,
  effEditClose = 15,
  effEditIdle = 19,
  effGetPlugCategory = 35,
  effGetEffectName = 45,
  effGetVendorString = 47,
  effGetProductString = 48,
  effCanDo = 51,
  effIdle = 53,
  effGetVstVersion = 58,
  effStartProcess = 71,
  effStopProcess = 72,
};

// Opcodes a plug-in sends through the host callback.
enum HostOpcode : std::int32_t {
  audioMasterAutomate = 0,
  audioMasterVersion = 1,
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterWantMidi = 6,
  audioMasterGetTime = 7,
  audioMasterIOChanged = 13,
  // Width travels in index and height in value.
  audioMasterSizeWindow = 15,
  audioMasterGetSampleRate = 16,
  audioMasterGetBlockSize = 17,
  audioMasterGetInputLatency = 18,
  audioMasterGetOutputLatency = 19,
  audioMasterGetCurrentProcessLevel = 23,
  audioMasterGetAutomationState = 24,
  audioMasterGetVendorString = 32,
  audioMasterGetProductString = 33,
  audioMasterGetVendorVersion = 34,
  audioMasterCanDo = 37,
  audioMasterGetLanguage = 38,
  audioMasterGetDirectory = 41,
  audioMasterUpdateDisplay = 42,
  audioMasterBeginEdit = 43,
  audioMasterEndEdit = 44,
};

// Plug-in categories answered to effGetPlugCategory.
enum PlugCategory : std::int32_t {
  kCategUnknown = 0,
  kCategEffect = 1,
  kCategSynth = 2,
  kCategAnalysis = 3,
  kCategMastering = 4,
  kCategSpacializer = 5,
  kCategRoomFx = 6,
  kCategSurroundFx = 7,
  kCategRestoration = 8,
  kCategOfflineProcess = 9,
  kCategShell = 10,
  kCategGenerator = 11,
};

enum ProcessLevel : std::int32_t { kLevelUser = 1, kLevelRealtime = 2 };

struct TimeInfo {
  double samplePos;
  double sampleRate;
  double nanoSeconds;
  double ppqPos;
  double tempo;
  double barStartPos;
  double cycleStartPos;
  double cycleEndPos;
  std::int32_t timeSigNumerator;
  std::int32_t timeSigDenominator;
  std::int32_t smpteOffset;
  std::int32_t smpteFrameRate;
  std::int32_t samplesToNextClock;
  std::int32_t flags;
};

// Tells the plug-in which TimeInfo fields hold meaningful values.
enum TimeInfoFlags : std::int32_t {
  kTransportPlaying = 1 << 1,
  kNanosValid = 1 << 8,
  kPpqPosValid = 1 << 9,
  kTempoValid = 1 << 10,
  kTimeSigValid = 1 << 13,
};

// Edges, not a size: width is right - left and height is bottom - top.
struct ERect {
  std::int16_t top;
  std::int16_t left;
  std::int16_t bottom;
  std::int16_t right;
};

// Longest strings of the string opcodes, terminator included.
constexpr int kMaxVendorStrLen = 64;
constexpr int kMaxProductStrLen = 64;
constexpr int kMaxEffectNameLen = 32;
constexpr int kMaxParamStrLen = 8;  // plug-ins often write more: give them room

// With 8-byte pointers the fields before future end at byte 136, and 56 more make 192. Other
// pointer sizes skip the check.
static_assert(sizeof(void*) != 8 || sizeof(AEffect) == 192, "AEffect layout");
// Eight doubles and six 32-bit integers: 64 + 24 = 88, with no padding.
static_assert(sizeof(TimeInfo) == 88, "TimeInfo layout");

}  // namespace platform::vst::v2
