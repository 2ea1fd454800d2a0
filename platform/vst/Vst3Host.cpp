/*
 * Hosts one VST 3 effect: it loads the module, runs stereo blocks through it and attaches its
 * editor to a window. Load builds a chain from library to factory, component, processor,
 * controller, buses and view, and Unload takes it down in nearly the reverse order, coping with a
 * chain that stopped half-way. Resume and Suspend bracket the calls to RunBlock, which works in
 * place on left_ and right_. Parameter edits travel through edits_ into the next block, and values
 * the processor reports travel through outputs_ to a timer that hands them to the controller.
 */
#include "platform/vst/Vst3Host.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/vst/EditorWindow.h"
#include "platform/vst/PluginFile.h"

namespace platform::vst {

using namespace v3;

namespace {

// Asks an object for another of its interfaces. A non-null result carries a reference that the
// caller has to give back with Release. A null object gives null.
template <typename T>
T* Query(FUnknown* object, const Uid& iid) {
  void* out = nullptr;
  if (!object || object->queryInterface(iid.bytes, &out) != kResultOk) return nullptr;
  return static_cast<T*>(out);
}

template <typename T>
void Release(T*& object) {
  // The pointer is taken by reference and cleared, so a second Release does nothing. Unload relies
  // on this after a load that stopped early.
  if (object) object->release();
  object = nullptr;
}

// Reads up to the first zero or up to room characters, so a fixed-size field that is filled to the
// end without a terminator isn't read past.
QString FromUtf16(const char16_t* text, std::size_t room) {
  std::size_t n = 0;
  while (n < room && text[n]) ++n;
  return QString::fromUtf16(text, static_cast<qsizetype>(n));
}

// An arrangement has one bit for each speaker, so the count of set bits is the channel count:
// binary 11 gives 2.
int ChannelsOf(SpeakerArrangement arrangement) {
  return std::popcount(arrangement);
}

}  // namespace

// The component handler the controller reports its edits to.
class Vst3Host::Handler final : public IComponentHandler {
 public:
  explicit Handler(Vst3Host& host) : host_(host) {}
  tresult queryInterface(const TUID iid, void** obj) override {
    return v3host::Answer(this, iid, obj, {kFUnknownIid, kIComponentHandlerIid});
  }
  ZT_VST3_OWNED_REFS
  tresult beginEdit(ParamID) override { return kResultOk; }
  tresult performEdit(ParamID id, ParamValue value) override {
    // The edit comes from the controller, which knows the value already; only the processor still
    // has to hear of it.
    host_.QueueEdit(id, value);
    return kResultOk;
  }
  tresult endEdit(ParamID) override { return kResultOk; }
  tresult restartComponent(int32) override { return kResultOk; }

 private:
  Vst3Host& host_;
};

// The view's frame: resizes our window and hands out the run loop.
class Vst3Host::Frame final : public IPlugFrame {
 public:
  Frame(Vst3Host& host, v3host::RunLoop& loop) : host_(host), loop_(loop) {}
  tresult queryInterface(const TUID iid, void** obj) override {
    // A view finds the Linux run loop by querying its frame, so this one interface is answered by
    // a different object, the host's loop_.
    if (kIRunLoopIid.Is(iid)) return loop_.queryInterface(iid, obj);
    return v3host::Answer(this, iid, obj, {kFUnknownIid, kIPlugFrameIid});
  }
  ZT_VST3_OWNED_REFS
  tresult resizeView(IPlugView* view, ViewRect* rect) override {
    if (!view || !rect) return kInvalidArgument;
    host_.ResizeFromPlugin(view, rect);
    return kResultOk;
  }

 private:
  Vst3Host& host_;
  v3host::RunLoop& loop_;
};

Vst3Host::Vst3Host()
    : handler_(std::make_unique<Handler>(*this)), frame_(std::make_unique<Frame>(*this, runLoop_)) {
  // Runs about 33 times a second once Resume starts it.
  outputTimer_.setInterval(30);
  QObject::connect(&outputTimer_, &QTimer::timeout, [this] { DeliverOutputValues(); });
}

Vst3Host::~Vst3Host() {
  // Done here, while the members and overrides of this class still exist; a virtual call from the
  // base destructor would no longer reach them.
  UnloadPlugin();
}

bool Vst3Host::Load(const QString& path) {
  if (const QString problem = CheckVst3File(path); !problem.isEmpty()) {
    SetError(problem);
    return false;
  }
  QString error;
  if (!library_.Open(Vst3LibraryPath(path), &error)) {
    SetError(error);
    return false;
  }
  // A module without this symbol is accepted and goes straight on to its factory.
  if (auto entry = reinterpret_cast<ModuleEntryProc>(library_.Symbol("ModuleEntry"))) {
    if (!entry(library_.Handle())) {
      SetError(QStringLiteral("the module did not start"));
      return false;
    }
    // Looked up only after a successful entry call, so Unload doesn't call the exit of a module
    // that never started.
    moduleExit_ = reinterpret_cast<ModuleExitProc>(library_.Symbol("ModuleExit"));
  }
  auto getFactory = reinterpret_cast<GetFactoryProc>(library_.Symbol("GetPluginFactory"));
  factory_ = getFactory ? getFactory() : nullptr;
  if (!factory_) {
    SetError(QStringLiteral("no plug-in factory"));
    return false;
  }
  // The extra reference is needed just for this call; factory_ keeps its own. The context is
  // handed over before any class is created.
  if (auto* f3 = Query<IPluginFactory3>(factory_, kIPluginFactory3Iid)) {
    f3->setHostContext(&hostApp_);
    f3->release();
  }

  const int32 classes = factory_->countClasses();
  // Stops at the first audio effect class that can be created. A class that fails to describe or
  // create itself is passed over, and the search goes on with the next.
  for (int32 i = 0; i < classes && !component_; ++i) {
    PClassInfo info{};
    if (factory_->getClassInfo(i, &info) != kResultOk) continue;
    // The category is a fixed array that may be filled to the end, and strcmp needs a terminator.
    // The name gets the same treatment below.
    info.category[sizeof info.category - 1] = 0;
    if (std::strcmp(info.category, kAudioEffectClass) != 0) continue;
    void* object = nullptr;
    if (factory_->createInstance(info.cid, kIComponentIid.bytes, &object) != kResultOk || !object)
      continue;
    component_ = static_cast<IComponent*>(object);
    info.name[sizeof info.name - 1] = 0;
    className_ = QString::fromUtf8(info.name);
  }
  if (!component_) {
    SetError(QStringLiteral("no audio effect class"));
    return false;
  }
  if (component_->initialize(&hostApp_) != kResultOk) {
    // Dropped at once, because Unload calls terminate on any component_ it finds and this one was
    // never initialised.
    Release(component_);
    SetError(QStringLiteral("the component did not initialise"));
    return false;
  }
  processor_ = Query<IAudioProcessor>(component_, kIAudioProcessorIid);
  if (!processor_) {
    SetError(QStringLiteral("no audio processor"));
    return false;
  }
  if (!CreateController()) {
    SetError(QStringLiteral("no edit controller"));
    return false;
  }
  // The arrangement has to be settled before setupProcessing and before PrepareBuses, which points
  // into the channel memory allocated here.
  if (!ArrangeBuses()) {
    SetError(QStringLiteral("no usable audio buses"));
    return false;
  }
  if (processor_->canProcessSampleSize(kSample32) != kResultTrue) {
    SetError(QStringLiteral("no 32-bit processing"));
    return false;
  }
  // kMaxBlock is also the length of each channel buffer, so the plug-in is promised no block
  // larger than the buffers can hold.
  ProcessSetup setup{kRealtime, kSample32, kMaxBlock, kSampleRate};
  if (processor_->setupProcessing(setup) != kResultOk) {
    SetError(QStringLiteral("the processor refused the set-up"));
    return false;
  }
  PrepareBuses();

  if (controller_) {
    // The view is created once, at load, and kept while the editor opens and closes. One that
    // can't be embedded in an X11 window is released, and EditorAvailable then reports false.
    view_ = controller_->createView(kEditorViewName);
    if (view_ && view_->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
      Release(view_);
  }
  context_ = {};
  context_.sampleRate = kSampleRate;
  context_.tempo = 120;
  context_.timeSigNumerator = 4;
  context_.timeSigDenominator = 4;
  // The flags tell the plug-in which fields to believe: tempo, time signature, continuous time and
  // musical position.
  context_.state = ProcessContext::kTempoValid | ProcessContext::kTimeSigValid |
                   ProcessContext::kContTimeValid | ProcessContext::kProjectTimeMusicValid;
  while (edits_.ReadSlot()) edits_.Release();
  return true;
}

bool Vst3Host::CreateController() {
  // If the component answers for the controller interface itself, both pointers lead to one object
  // that Load has already initialised. Only a controller created from its own class is initialised
  // here and terminated in Unload.
  controller_ = Query<IEditController>(component_, kIEditControllerIid);
  separateController_ = false;
  if (!controller_) {
    TUID cid{};
    void* object = nullptr;
    if (component_->getControllerClassId(cid) == kResultOk &&
        factory_->createInstance(cid, kIEditControllerIid.bytes, &object) == kResultOk && object) {
      controller_ = static_cast<IEditController*>(object);
      separateController_ = true;
      if (controller_->initialize(&hostApp_) != kResultOk) {
        // Cleared so that Unload won't terminate a controller whose initialize failed; loading
        // continues without one.
        Release(controller_);
        separateController_ = false;
      }
    }
  }
  if (!controller_) return true;  // an effect without a controller still processes
  if (separateController_) {
    componentPoint_ = Query<IConnectionPoint>(component_, kIConnectionPointIid);
    controllerPoint_ = Query<IConnectionPoint>(controller_, kIConnectionPointIid);
    // The link runs both ways and needs both ends. With one end missing the other is released, so
    // Unload can take two non-null points as a sign that they were connected.
    if (componentPoint_ && controllerPoint_) {
      componentPoint_->connect(controllerPoint_);
      controllerPoint_->connect(componentPoint_);
    } else {
      Release(componentPoint_);
      Release(controllerPoint_);
    }
    v3host::MemoryStream state;
    if (component_->getState(&state) == kResultOk) {
      // Writing left the position at the end of the stream; without the rewind the controller
      // would read nothing.
      state.Rewind();
      controller_->setComponentState(&state);
    }
  }
  controller_->setComponentHandler(handler_.get());
  return true;
}

bool Vst3Host::ArrangeBuses() {
  const int32 ins = component_->getBusCount(kAudio, kInput);
  const int32 outs = component_->getBusCount(kAudio, kOutput);
  // An effect must have at least one output bus but may have no input; more than 16 buses in
  // either direction is refused.
  if (outs < 1 || ins < 0 || ins > 16 || outs > 16) return false;
  std::vector<SpeakerArrangement> inArr(static_cast<std::size_t>(ins));
  std::vector<SpeakerArrangement> outArr(static_cast<std::size_t>(outs));
  for (int32 i = 0; i < ins; ++i)
    if (processor_->getBusArrangement(kInput, i, inArr[i]) != kResultOk) inArr[i] = kArrStereo;
  for (int32 i = 0; i < outs; ++i)
    if (processor_->getBusArrangement(kOutput, i, outArr[i]) != kResultOk) outArr[i] = kArrStereo;
  // Stereo main buses first, then mono ones; else what the plug-in has.
  for (SpeakerArrangement wanted : {kArrStereo, kArrMono}) {
    // Each attempt starts from fresh copies and changes bus 0 alone, so auxiliary buses keep the
    // layout they reported. If both attempts are refused, the plug-in's own arrangement stays.
    std::vector<SpeakerArrangement> in = inArr, out = outArr;
    if (ins > 0) in[0] = wanted;
    out[0] = wanted;
    if (processor_->setBusArrangements(in.data(), ins, out.data(), outs) == kResultTrue) break;
  }
  // The arrangements are read again because the plug-in has the last word on them. Only the main
  // bus of each direction is activated.
  for (int32 i = 0; i < ins; ++i) {
    processor_->getBusArrangement(kInput, i, inArr[i]);
    component_->activateBus(kAudio, kInput, i, i == 0);
  }
  for (int32 i = 0; i < outs; ++i) {
    processor_->getBusArrangement(kOutput, i, outArr[i]);
    component_->activateBus(kAudio, kOutput, i, i == 0);
  }
  // Auxiliary buses get buffers too, since process is handed an entry for each bus. A stereo bus
  // gets two vectors of kMaxBlock zeros.
  inBuses_.assign(static_cast<std::size_t>(ins), {});
  outBuses_.assign(static_cast<std::size_t>(outs), {});
  for (int32 i = 0; i < ins; ++i)
    inBuses_[i].channels.assign(static_cast<std::size_t>(ChannelsOf(inArr[i])),
                                std::vector<float>(kMaxBlock, 0.f));
  for (int32 i = 0; i < outs; ++i)
    outBuses_[i].channels.assign(static_cast<std::size_t>(ChannelsOf(outArr[i])),
                                 std::vector<float>(kMaxBlock, 0.f));
  mainIn_ = ins > 0 ? ChannelsOf(inArr[0]) : 0;
  mainOut_ = ChannelsOf(outArr[0]);
  // RunBlock reads the first output channel without checking, so a main output with no channels
  // has to fail here.
  return mainOut_ >= 1;
}

// Builds the raw pointer tables that process expects. They point into the channel vectors, which
// therefore must not be resized afterwards without calling this again.
void Vst3Host::PrepareBuses() {
  auto wire = [](std::vector<Bus>& buses, std::vector<AudioBusBuffers>& buffers) {
    buffers.assign(buses.size(), AudioBusBuffers{});
    for (std::size_t i = 0; i < buses.size(); ++i) {
      Bus& bus = buses[i];
      bus.pointers.clear();
      for (auto& c : bus.channels) bus.pointers.push_back(c.data());
      buffers[i].numChannels = static_cast<int32>(bus.channels.size());
      buffers[i].silenceFlags = 0;
      // Taken after the last push_back, because growing the vector may move its storage.
      buffers[i].channelBuffers32 = bus.pointers.empty() ? nullptr : bus.pointers.data();
    }
  };
  wire(inBuses_, inBuffers_);
  wire(outBuses_, outBuffers_);
}

void Vst3Host::Unload() {
  // The timer goes first, so that no delivery can reach a controller that is being taken down.
  outputTimer_.stop();
  while (outputs_.ReadSlot()) outputs_.Release();
  editorWindow_ = nullptr;
  if (view_) {
    view_->setFrame(nullptr);
    Release(view_);
  }
  // The view has had its chance to unregister by now. What is left refers to handlers in plug-in
  // code and has to go before the library closes.
  runLoop_.Clear();
  if (componentPoint_ && controllerPoint_) {
    // Both ends must still be alive to be disconnected, so this comes before either side is
    // terminated.
    componentPoint_->disconnect(controllerPoint_);
    controllerPoint_->disconnect(componentPoint_);
  }
  Release(componentPoint_);
  Release(controllerPoint_);
  if (controller_) {
    controller_->setComponentHandler(nullptr);
    // When the component is its own controller, the terminate call further down covers it; calling
    // it here as well would terminate one object twice.
    if (separateController_) controller_->terminate();
    Release(controller_);
  }
  separateController_ = false;
  Release(processor_);
  if (component_) {
    component_->terminate();
    Release(component_);
  }
  Release(factory_);
  // Runs after the last interface is released and before the library closes, while the module's
  // code is still mapped.
  if (moduleExit_) moduleExit_();
  moduleExit_ = nullptr;
  library_.Close();
  inBuses_.clear();
  outBuses_.clear();
  inBuffers_.clear();
  outBuffers_.clear();
  mainIn_ = mainOut_ = 0;
  className_.clear();
}

// Activation comes before processing, and Suspend undoes the two in the opposite order. The sample
// counters restart at zero.
void Vst3Host::Resume() {
  context_.projectTimeSamples = context_.continousTimeSamples = 0;
  component_->setActive(true);
  processor_->setProcessing(true);
  outputTimer_.start();
}

void Vst3Host::Suspend() {
  outputTimer_.stop();
  processor_->setProcessing(false);
  component_->setActive(false);
  while (outputs_.ReadSlot()) outputs_.Release();
}

void Vst3Host::DeliverOutputValues() {
  // The slot is read before it is released, since the writer may reuse it afterwards. Without a
  // controller the queue is still emptied.
  while (Edit* e = outputs_.ReadSlot()) {
    if (controller_) controller_->setParamNormalized(e->id, e->value);
    outputs_.Release();
  }
}

bool Vst3Host::EditorAvailable() const {
  return view_ != nullptr;
}

bool Vst3Host::OpenEditorIn(EditorWindow& window) {
  const quintptr parent = window.NativeParent();
  if (!view_ || !parent) return false;
  // Set before attached, because a view may ask its frame for the run loop while it is attaching.
  view_->setFrame(frame_.get());
  ViewRect rect{};
  if (view_->getSize(&rect) == kResultOk)
    window.SetEditorSize(rect.right - rect.left, rect.bottom - rect.top);
  if (view_->attached(reinterpret_cast<void*>(parent), kPlatformTypeX11EmbedWindowID) !=
      kResultOk) {
    // Undoes the only change made to the view so far; editorWindow_ hasn't been set yet.
    view_->setFrame(nullptr);
    return false;
  }
  editorWindow_ = &window;
  // Asked a second time because the size may change during attached. A resizeView call made then
  // doesn't reach the window, as editorWindow_ is still null.
  if (view_->getSize(&rect) == kResultOk)
    window.SetEditorSize(rect.right - rect.left, rect.bottom - rect.top);
  window.OnResized = [this](int width, int height) {
    if (!view_ || !editorWindow_ || view_->canResize() != kResultTrue) return;
    ViewRect r{0, 0, width, height};
    // The view may adjust the rectangle to a size it can draw, and onSize gets the adjusted one.
    view_->checkSizeConstraint(&r);
    view_->onSize(&r);
  };
  return true;
}

void Vst3Host::CloseEditor() {
  // The callback captures this host, so it's removed before the window is forgotten.
  if (editorWindow_) editorWindow_->OnResized = nullptr;
  editorWindow_ = nullptr;
  if (view_) {
    view_->removed();
    view_->setFrame(nullptr);
  }
  runLoop_.Clear();
}

// The window is resized first, then the view is told its new size; onSize is called even when no
// editor window is set.
void Vst3Host::ResizeFromPlugin(IPlugView* view, ViewRect* rect) {
  if (editorWindow_)
    editorWindow_->SetEditorSize(rect->right - rect->left, rect->bottom - rect->top);
  view->onSize(rect);
}

int Vst3Host::ParameterCount() const {
  return controller_ ? controller_->getParameterCount() : 0;
}

QString Vst3Host::ParameterName(int index) const {
  ParameterInfo info{};
  // Without a controller ParameterCount is 0, so each index fails the range check before
  // controller_ is used.
  if (index < 0 || index >= ParameterCount() ||
      controller_->getParameterInfo(index, info) != kResultOk)
    return {};
  return FromUtf16(info.title, 128);
}

QString Vst3Host::ParameterDisplay(int index) const {
  ParameterInfo info{};
  if (index < 0 || index >= ParameterCount() ||
      controller_->getParameterInfo(index, info) != kResultOk)
    return {};
  String128 text{};
  controller_->getParamStringByValue(info.id, controller_->getParamNormalized(info.id), text);
  text[127] = 0;
  const QString value = FromUtf16(text, 128).trimmed();
  const QString unit = FromUtf16(info.units, 128).trimmed();
  // A value "-6.0" with the unit "dB" reads "-6.0 dB"; without a unit no trailing space is added.
  return unit.isEmpty() ? value : value + u' ' + unit;
}

void Vst3Host::SetParameter(int index, double normalized) {
  ParameterInfo info{};
  if (index < 0 || index >= ParameterCount() ||
      controller_->getParameterInfo(index, info) != kResultOk)
    return;
  normalized = std::clamp(normalized, 0.0, 1.0);
  // The controller is told directly and the processor through the queue, so the editor and the
  // sound agree.
  controller_->setParamNormalized(info.id, normalized);
  QueueEdit(info.id, normalized);
}

void Vst3Host::QueueEdit(ParamID id, ParamValue value) {
  // With no free slot the edit is dropped rather than waited for.
  if (Edit* slot = edits_.WriteSlot()) {
    *slot = {id, value};
    edits_.Publish();
  }
}

// Takes its input from left_ and right_ and writes the result back there. The value n must not
// exceed kMaxBlock, the length of the channel buffers.
void Vst3Host::RunBlock(int n) {
  // The main input gets the file audio, other inputs silence.
  for (std::size_t b = 0; b < inBuses_.size(); ++b)
    for (auto& c : inBuses_[b].channels) std::fill(c.begin(), c.begin() + n, 0.f);
  if (!inBuses_.empty()) {
    auto& main = inBuses_[0].channels;
    if (main.size() == 1) {
      // Halving the sum keeps the mix in range: 0.8 and 0.4 give 0.6.
      for (int i = 0; i < n; ++i) main[0][i] = 0.5f * (left_[i] + right_[i]);
    } else if (main.size() >= 2) {
      std::memcpy(main[0].data(), left_, sizeof(float) * static_cast<std::size_t>(n));
      std::memcpy(main[1].data(), right_, sizeof(float) * static_cast<std::size_t>(n));
    }
  }
  // All waiting edits are placed at offset 0, the start of the block. Values 0.2 and then 0.7 for
  // one parameter end as a single point of 0.7.
  while (Edit* e = edits_.ReadSlot()) {
    int32 index = 0;
    if (IParamValueQueue* q = inChanges_.addParameterData(e->id, index))
      q->addPoint(0, e->value, index);
    edits_.Release();
  }
  for (auto& b : inBuffers_) b.silenceFlags = 0;
  for (auto& b : outBuffers_) b.silenceFlags = 0;
  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = kSample32;
  data.numSamples = n;
  data.numInputs = static_cast<int32>(inBuffers_.size());
  data.numOutputs = static_cast<int32>(outBuffers_.size());
  data.inputs = inBuffers_.empty() ? nullptr : inBuffers_.data();
  data.outputs = outBuffers_.data();
  data.inputParameterChanges = &inChanges_;
  data.outputParameterChanges = &outChanges_;
  data.inputEvents = &inEvents_;
  data.outputEvents = &outEvents_;
  data.processContext = &context_;
  // If process fails, the copy is skipped and left_ and right_ keep the input, so the audio passes
  // through unchanged.
  if (processor_->process(data) == kResultOk) {
    auto& out = outBuses_[0].channels;
    std::memcpy(left_, out[0].data(), sizeof(float) * static_cast<std::size_t>(n));
    std::memcpy(right_, out[out.size() >= 2 ? 1 : 0].data(),
                sizeof(float) * static_cast<std::size_t>(n));
  }
  for (int32 i = 0; i < outChanges_.getParameterCount(); ++i) {
    IParamValueQueue* q = outChanges_.getParameterData(i);
    int32 offset = 0;
    ParamValue value = 0;
    const int32 points = q ? q->getPointCount() : 0;
    // Only the last point of each parameter is passed on, as the controller needs just the newest
    // value for display.
    if (points > 0 && q->getPoint(points - 1, offset, value) == kResultOk) {
      if (Edit* slot = outputs_.WriteSlot()) {
        *slot = {q->getParameterId(), value};
        outputs_.Publish();
      }
    }
  }
  // Both lists are emptied for the next block; entries left in them would be applied or reported
  // again.
  inChanges_.Clear();
  outChanges_.Clear();
  context_.projectTimeSamples += n;
  context_.continousTimeSamples += n;
  // Position in quarter notes: seconds times 2, which matches the tempo of 120 set in Load. One
  // second of samples gives 2.0. Changing the tempo means changing this factor.
  context_.projectTimeMusic = static_cast<double>(context_.projectTimeSamples) / kSampleRate * 2;
}

}  // namespace platform::vst
