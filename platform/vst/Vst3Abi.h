/*
 * Describes VST 3 objects to the compiler so that virtual calls land on the right function in a
 * separately built plug-in. A GetFactoryProc yields the factory, the factory creates a component,
 * and queryInterface leads from one interface of an object to another by its Uid. Audio and
 * parameter changes travel to the processor inside ProcessData, while edits made in a view come
 * back through IComponentHandler. Since calls go by position in the virtual table, methods must
 * not be reordered, inserted or removed, even those the host does not call.
 */
#pragma once
// Our declarations of the published VST 3 binary interface: the COM-style interfaces (their
// virtual methods in the published order, no virtual destructor), their interface ids, and the
// structures passed through them. On Linux the calling convention is the platform's default
// and an interface id is stored as its four 32-bit words, most significant byte first.
#include <cstdint>
#include <cstring>

namespace platform::vst::v3 {

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using tresult = std::int32_t;
using TBool = std::uint8_t;
using char16 = char16_t;
using TChar = char16_t;
using String128 = TChar[128];
using FIDString = const char*;
using ParamID = uint32;
using ParamValue = double;
using SpeakerArrangement = uint64;
using TUID = char[16];

// Success is 0 and kResultFalse is 1, so compare with kResultOk; testing a result as a boolean
// reads it backwards.
enum : tresult {
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = 0,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6,
};

// An interface or class id.
struct Uid {
  char bytes[16];
  // Splitting by shifts gives the same bytes on machines of either byte order: 0xC0000000 as the
  // third word puts C0 in byte 8 and zeros in bytes 9 to 11.
  constexpr Uid(uint32 a, uint32 b, uint32 c, uint32 d)
      : bytes{static_cast<char>(a >> 24), static_cast<char>(a >> 16), static_cast<char>(a >> 8),
              static_cast<char>(a),       static_cast<char>(b >> 24), static_cast<char>(b >> 16),
              static_cast<char>(b >> 8),  static_cast<char>(b),       static_cast<char>(c >> 24),
              static_cast<char>(c >> 16), static_cast<char>(c >> 8),  static_cast<char>(c),
              static_cast<char>(d >> 24), static_cast<char>(d >> 16), static_cast<char>(d >> 8),
              static_cast<char>(d)} {}
  // Ids are raw bytes, not text, and may contain zeros, so all 16 are compared. A null pointer
  // matches nothing; otherwise other must point to at least 16 bytes.
  bool Is(const char* other) const { return other && std::memcmp(bytes, other, 16) == 0; }
};

// Root of the interfaces, occupying table slots 0 to 2. A virtual destructor would add slots and
// shift the methods of derived interfaces; objects end their life through release instead.
class FUnknown {
 public:
  // On success the caller receives a reference of its own and must balance it with release. As a
  // parameter, TUID is just a char pointer, so the length of 16 is a convention the compiler does
  // not check.
  virtual tresult queryInterface(const TUID iid, void** obj) = 0;
  virtual uint32 addRef() = 0;
  virtual uint32 release() = 0;
};
inline constexpr Uid kFUnknownIid{0x00000000, 0x00000000, 0xC0000000, 0x00000046};

// ---- Factory ----
struct PFactoryInfo {
  char vendor[64];
  char url[256];
  char email[128];
  int32 flags;
};

// The plug-in fills this in place, so the array sizes are part of the contract.
struct PClassInfo {
  TUID cid;
  int32 cardinality;
  char category[32];
  char name[64];
};

// Category text that marks a class as an audio processor; a factory can list other classes, such
// as edit controllers, beside it.
inline constexpr char kAudioEffectClass[] = "Audio Module Class";

// Classes are listed by index from 0 to countClasses() - 1, then created by the cid found in their
// PClassInfo.
class IPluginFactory : public FUnknown {
 public:
  virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 countClasses() = 0;
  virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
  // Both ids are typed as C strings but carry 16 raw bytes, so string functions must not be used
  // on them.
  virtual tresult createInstance(FIDString cid, FIDString iid, void** obj) = 0;
};
inline constexpr Uid kIPluginFactoryIid{0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F};

// Begins with the same fields as PClassInfo and adds to them, but is filled by its own method,
// getClassInfo2.
struct PClassInfo2 {
  TUID cid;
  int32 cardinality;
  char category[32];
  char name[64];
  uint32 classFlags;
  char subCategories[128];
  char vendor[64];
  char version[64];
  char sdkVersion[64];
};

// Here name, vendor and the version texts are 16-bit characters, while category and subCategories
// stay 8-bit.
struct PClassInfoW {
  TUID cid;
  int32 cardinality;
  char category[32];
  char16 name[64];
  uint32 classFlags;
  char subCategories[128];
  char16 vendor[64];
  char16 version[64];
  char16 sdkVersion[64];
};

// Deriving appends to the table: the base factory uses slots 0 to 6, so getClassInfo2 is slot 7.
// An older factory has nothing there, so this type must be obtained through queryInterface, not by
// a cast.
class IPluginFactory2 : public IPluginFactory {
 public:
  virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;
};
inline constexpr Uid kIPluginFactory2Iid{0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  // The context is passed as FUnknown, from which the plug-in can ask for IHostApplication.
  virtual tresult setHostContext(FUnknown* context) = 0;
};
inline constexpr Uid kIPluginFactory3Iid{0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931};

using GetFactoryProc = IPluginFactory* (*)();
using ModuleEntryProc = bool (*)(void* libraryHandle);
using ModuleExitProc = bool (*)();

// ---- Streams, messages, the host application ----
class IBStream : public FUnknown {
 public:
  enum SeekMode { kIBSeekSet = 0, kIBSeekCur, kIBSeekEnd };
  // The count actually read can be smaller than the one asked for, so readers need numBytesRead
  // and not just the result code.
  virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
  virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
  virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
  virtual tresult tell(int64* pos) = 0;
};
inline constexpr Uid kIBStreamIid{0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B};

using AttrID = const char*;
class IAttributeList : public FUnknown {
 public:
  virtual tresult setInt(AttrID id, int64 value) = 0;
  virtual tresult getInt(AttrID id, int64& value) = 0;
  virtual tresult setFloat(AttrID id, double value) = 0;
  virtual tresult getFloat(AttrID id, double& value) = 0;
  virtual tresult setString(AttrID id, const TChar* string) = 0;
  // The size counts bytes, not characters: a buffer of 128 TChar is 256.
  virtual tresult getString(AttrID id, TChar* string, uint32 sizeInBytes) = 0;
  virtual tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) = 0;
  // Returns a pointer to the data instead of copying into a caller's buffer, unlike getString.
  virtual tresult getBinary(AttrID id, const void*& data, uint32& sizeInBytes) = 0;
};
inline constexpr Uid kIAttributeListIid{0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4};

class IMessage : public FUnknown {
 public:
  virtual FIDString getMessageID() = 0;
  virtual void setMessageID(FIDString id) = 0;
  virtual IAttributeList* getAttributes() = 0;
};
inline constexpr Uid kIMessageIid{0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613};

// Lets a plug-in's component and edit controller exchange messages when they are separate objects.
// The link is made by calling connect on each side with the other, and undone the same way.
class IConnectionPoint : public FUnknown {
 public:
  virtual tresult connect(IConnectionPoint* other) = 0;
  virtual tresult disconnect(IConnectionPoint* other) = 0;
  virtual tresult notify(IMessage* message) = 0;
};
inline constexpr Uid kIConnectionPointIid{0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1};

class IHostApplication : public FUnknown {
 public:
  virtual tresult getName(String128 name) = 0;
  // Plug-ins use this to obtain IMessage and IAttributeList objects implemented by the host.
  virtual tresult createInstance(TUID cid, TUID iid, void** obj) = 0;
};
inline constexpr Uid kIHostApplicationIid{0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5};

// ---- Component and processor ----
class IPluginBase : public FUnknown {
 public:
  // Comes before other use of the object, with terminate as its counterpart before the final
  // release.
  virtual tresult initialize(FUnknown* context) = 0;
  virtual tresult terminate() = 0;
};
inline constexpr Uid kIPluginBaseIid{0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625};

enum MediaType : int32 { kAudio = 0, kEvent = 1 };
enum BusDirection : int32 { kInput = 0, kOutput = 1 };
enum BusType : int32 { kMain = 0, kAux = 1 };

// Filled per bus; channelCount describes the current arrangement, so it can differ after
// setBusArrangements.
struct BusInfo {
  int32 mediaType;
  int32 direction;
  int32 channelCount;
  String128 name;
  int32 busType;
  uint32 flags;  // 1: active by default
};

struct RoutingInfo {
  int32 mediaType;
  int32 busIndex;
  int32 channel;
};

// The processing half of a plug-in. Its own methods follow the five slots inherited through
// IPluginBase, which makes getControllerClassId slot 5.
class IComponent : public IPluginBase {
 public:
  // Names the class to create through the factory when the controller is a separate object; some
  // plug-ins implement both in one object, reached by queryInterface.
  virtual tresult getControllerClassId(TUID classId) = 0;
  virtual tresult setIoMode(int32 mode) = 0;
  virtual int32 getBusCount(int32 type, int32 dir) = 0;
  virtual tresult getBusInfo(int32 type, int32 dir, int32 index, BusInfo& bus) = 0;
  virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  // Buses are switched singly, and state is a byte rather than a bool, hence TBool.
  virtual tresult activateBus(int32 type, int32 dir, int32 index, TBool state) = 0;
  virtual tresult setActive(TBool state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;
};
inline constexpr Uid kIComponentIid{0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802};

// An arrangement is a set of speaker bits, one per channel, so its channel count is the number of
// bits set.
inline constexpr SpeakerArrangement kSpeakerL = 1 << 0;
inline constexpr SpeakerArrangement kSpeakerR = 1 << 1;
inline constexpr SpeakerArrangement kSpeakerM = 1 << 19;
inline constexpr SpeakerArrangement kArrMono = kSpeakerM;
// 1 | 2 = 3, two bits and so two channels. Mono is a speaker bit of its own, not the left one.
inline constexpr SpeakerArrangement kArrStereo = kSpeakerL | kSpeakerR;

enum ProcessMode : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum SampleSize : int32 { kSample32 = 0, kSample64 = 1 };

// Agreed through setupProcessing before activation; maxSamplesPerBlock is then the upper limit for
// ProcessData::numSamples.
struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  double sampleRate;
};

struct AudioBusBuffers {
  int32 numChannels;
  // One bit per channel, the lowest for channel 0: the value 3 marks both channels of a stereo bus
  // as silent.
  uint64 silenceFlags;
  // Both members share one pointer; symbolicSampleSize decides which of them is meant.
  union {
    float** channelBuffers32;
    double** channelBuffers64;
  };
};

struct ProcessContext {
  // Apart from kPlaying these bits vouch for optional fields below; a field whose bit is clear is
  // to be ignored. Tempo and time signature together give 1024 + 8192 = 9216.
  enum StatesAndFlags : uint32 {
    kPlaying = 1 << 1,
    kSystemTimeValid = 1 << 8,
    kProjectTimeMusicValid = 1 << 9,
    kTempoValid = 1 << 10,
    kTimeSigValid = 1 << 13,
    kContTimeValid = 1 << 17,
  };
  uint32 state;
  double sampleRate;
  int64 projectTimeSamples;
  int64 systemTime;
  int64 continousTimeSamples;
  // Measured in quarter notes, not samples: at 120 beats a minute it advances by 2 a second.
  double projectTimeMusic;
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  struct {
    uint8 keyNote;
    uint8 rootNote;
    int16 chordMask;
  } chord;
  int32 smpteOffsetSubframes;
  struct {
    uint32 framesPerSecond;
    uint32 flags;
  } frameRate;
  int32 samplesToNextClock;
};

// The changes of one parameter within one block, with sample offsets counted from the start of
// that block.
class IParamValueQueue : public FUnknown {
 public:
  virtual ParamID getParameterId() = 0;
  virtual int32 getPointCount() = 0;
  virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
  virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;
};
inline constexpr Uid kIParamValueQueueIid{0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA};

// One queue per changed parameter. The index is a position in this list and says nothing about the
// ParamID, which comes from getParameterId.
class IParameterChanges : public FUnknown {
 public:
  virtual int32 getParameterCount() = 0;
  virtual IParamValueQueue* getParameterData(int32 index) = 0;
  virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;
};
inline constexpr Uid kIParameterChangesIid{0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D};

// An event of an event bus; the host of an effect passes none, so its body stays opaque.
struct Event {
  int32 busIndex;
  int32 sampleOffset;
  double ppqPosition;
  uint16_t flags;
  uint16_t type;
  char body[32];
};

class IEventList : public FUnknown {
 public:
  virtual int32 getEventCount() = 0;
  virtual tresult getEvent(int32 index, Event& e) = 0;
  virtual tresult addEvent(Event& e) = 0;
};
inline constexpr Uid kIEventListIid{0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44};

// Everything one process call needs. It holds pointers, not copies, so what they refer to must
// stay alive until the call returns.
struct ProcessData {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 numSamples;
  // Counts buses, that is, entries in the inputs array; channels are counted in each
  // AudioBusBuffers.
  int32 numInputs;
  int32 numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};

// Obtained from the component by queryInterface. The usual order is setBusArrangements and
// setupProcessing while inactive, then IComponent::setActive, setProcessing and process, undone in
// reverse.
class IAudioProcessor : public FUnknown {
 public:
  // A plug-in may refuse the proposal, after which getBusArrangement tells what it uses instead.
  virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                     SpeakerArrangement* outputs, int32 numOuts) = 0;
  virtual tresult getBusArrangement(int32 dir, int32 index, SpeakerArrangement& arr) = 0;
  virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 getLatencySamples() = 0;
  virtual tresult setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult setProcessing(TBool state) = 0;
  virtual tresult process(ProcessData& data) = 0;
  virtual uint32 getTailSamples() = 0;
};
inline constexpr Uid kIAudioProcessorIid{0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D};

// ---- Edit controller and its view ----
struct ParameterInfo {
  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // Number of steps between values, not of values: 0 is continuous, 1 is a switch, and 3 means
  // four values.
  int32 stepCount;
  ParamValue defaultNormalizedValue;
  int32 unitId;
  int32 flags;
};

// Implemented by the host. An edit by the user arrives as beginEdit, any number of performEdit
// calls and endEdit, which lets a drag count as one gesture.
class IComponentHandler : public FUnknown {
 public:
  virtual tresult beginEdit(ParamID id) = 0;
  virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult endEdit(ParamID id) = 0;
  virtual tresult restartComponent(int32 flags) = 0;
};
inline constexpr Uid kIComponentHandlerIid{0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6};

// Edges in the order left, top, unlike v2::ERect, which starts with top and uses 16-bit fields.
// Width is right - left.
struct ViewRect {
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;
};

class IPlugView;

class IPlugFrame : public FUnknown {
 public:
  // Called by the plug-in's view to ask for a new size; the host adapts its window and confirms
  // through onSize.
  virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;
};
inline constexpr Uid kIPlugFrameIid{0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3};

// Passed as the type to isPlatformTypeSupported and attached; parent is then an X11 window id
// carried in a pointer.
inline constexpr char kPlatformTypeX11EmbedWindowID[] = "X11EmbedWindowID";
inline constexpr char kEditorViewName[] = "editor";

// The frame should be set before attached, since a view may need its run loop or a resize as soon
// as it has a parent. A successful attached is paired with removed before release.
class IPlugView : public FUnknown {
 public:
  virtual tresult isPlatformTypeSupported(FIDString type) = 0;
  virtual tresult attached(void* parent, FIDString type) = 0;
  virtual tresult removed() = 0;
  virtual tresult onWheel(float distance) = 0;
  virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult getSize(ViewRect* size) = 0;
  virtual tresult onSize(ViewRect* newSize) = 0;
  virtual tresult onFocus(TBool state) = 0;
  virtual tresult setFrame(IPlugFrame* frame) = 0;
  virtual tresult canResize() = 0;
  virtual tresult checkSizeConstraint(ViewRect* rect) = 0;
};
inline constexpr Uid kIPlugViewIid{0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29};

// The side that knows parameters and creates the view. Values here are normalized to 0 to 1 unless
// a method says plain.
class IEditController : public IPluginBase {
 public:
  // Takes the state saved by the component, not the controller's own, so that its parameter values
  // match the processor.
  virtual tresult setComponentState(IBStream* state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;
  virtual int32 getParameterCount() = 0;
  // Takes a position from 0 to getParameterCount() - 1, whereas the value methods below take the
  // ParamID reported in info.
  virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
  virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                        String128 string) = 0;
  virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
  virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue getParamNormalized(ParamID id) = 0;
  // Updates the controller alone; the processor learns of a new value through
  // ProcessData::inputParameterChanges.
  virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
  // The returned view carries a reference that the caller must release.
  virtual IPlugView* createView(FIDString name) = 0;
};
inline constexpr Uid kIEditControllerIid{0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E};

// ---- The Linux run loop a plug-in's view asks its frame for ----
class IEventHandler : public FUnknown {
 public:
  virtual void onFDIsSet(int fd) = 0;
};
inline constexpr Uid kIEventHandlerIid{0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983};

class ITimerHandler : public FUnknown {
 public:
  virtual void onTimer() = 0;
};
inline constexpr Uid kITimerHandlerIid{0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9};

// Provided by the host, because Linux has no system-wide event loop that a view could rely on.
// Handlers are called back from it until they are unregistered, so a view must remove its own
// before it goes.
class IRunLoop : public FUnknown {
 public:
  virtual tresult registerEventHandler(IEventHandler* handler, int fd) = 0;
  virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult registerTimer(ITimerHandler* handler, uint64 milliseconds) = 0;
  virtual tresult unregisterTimer(ITimerHandler* handler) = 0;
};
inline constexpr Uid kIRunLoopIid{0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389};

// 4 bytes of id, three strings of 256, then 4 + 8 + 4 + 4 give 792, with no padding.
static_assert(sizeof(ParameterInfo) == 792, "ParameterInfo layout");
// Three integers take 12 bytes, and 4 of padding align the double: 12 + 4 + 8 = 24.
static_assert(sizeof(ProcessSetup) == 24, "ProcessSetup layout");
static_assert(sizeof(AudioBusBuffers) == 24, "AudioBusBuffers layout");
// Five integers, 4 bytes of padding and seven 8-byte pointers: 20 + 4 + 56 = 80. With 4-byte
// pointers the build stops here.
static_assert(sizeof(ProcessData) == 80, "ProcessData layout");
static_assert(sizeof(PClassInfo) == 116, "PClassInfo layout");

}  // namespace platform::vst::v3
