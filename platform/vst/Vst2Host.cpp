/*
 * Runs one VST 2 plug-in, from opening its library to processing blocks and showing its editor.
 * Load fills effect_ and the channel buffers, Resume and Suspend bracket processing, RunBlock
 * carries left_ and right_ through the plug-in and back, and Unload undoes Load. Host requests go
 * out through Dispatch; the plug-in's own requests come in through HostCallback, which finds the
 * host object and passes them to Answer. The thread-local t_processing links the two directions,
 * letting Answer tell a call made during audio processing from one made elsewhere.
 */
#include "platform/vst/Vst2Host.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <cstring>

#include "platform/vst/EditorWindow.h"
#include "platform/vst/PluginFile.h"

namespace platform::vst {

namespace {

// The host being created while its plug-in's entry point runs: the plug-in may call back before
// its effect structure (and our pointer in it) exists.
thread_local Vst2Host* t_loading = nullptr;
// Set while the render thread is inside the plug-in's processing.
thread_local bool t_processing = false;

constexpr char kVendor[] = "Zentrillo";
constexpr char kProduct[] = "Zentrillo";

// The plug-in knows just this plain function, so the object is recovered from resvd1, which Load
// fills after the entry point returns. Until then effect may be null or resvd1 zero, and t_loading
// stands in, on the loading thread only.
std::intptr_t HostCallback(v2::AEffect* effect, std::int32_t opcode, std::int32_t index,
                           std::intptr_t value, void* ptr, float opt) {
  Vst2Host* host =
      effect && effect->resvd1 ? reinterpret_cast<Vst2Host*>(effect->resvd1) : t_loading;
  if (!host) {
    // A call before any host is known: only the version question makes sense.
    return opcode == v2::audioMasterVersion ? 2400 : 0;
  }
  return host->Answer(effect, opcode, index, value, ptr, opt);
}

// strncpy leaves no terminator when the text fills the space, so the last byte is set by hand:
// with room 64, at most 63 characters survive. It also pads with zeros, so ptr must really have
// room bytes, and room must be at least 1.
void CopyString(void* ptr, const char* text, std::size_t room) {
  if (!ptr) return;
  std::strncpy(static_cast<char*>(ptr), text, room - 1);
  static_cast<char*>(ptr)[room - 1] = 0;
}

bool IsGuiThread() {
  return QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

// The timer is only prepared here; OpenEditorIn starts it and CloseEditor or Unload stops it. At
// 30 ms the editor gets about 33 idle calls a second.
Vst2Host::Vst2Host() {
  editorIdle_.setInterval(30);
  QObject::connect(&editorIdle_, &QTimer::timeout, [this] {
    if (effect_ && EditorIsOpen()) Dispatch(v2::effEditIdle);
  });
}

// Unloading has to happen in this destructor: once the base class destructor runs, virtual calls
// no longer reach the overrides of this class.
Vst2Host::~Vst2Host() {
  UnloadPlugin();
}

// Answers 0 while no effect is loaded, which lets callers such as Idle and Suspend go without a
// check of their own.
std::intptr_t Vst2Host::Dispatch(std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                 void* ptr, float opt) const {
  if (!effect_ || !effect_->dispatcher) return 0;
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

bool Vst2Host::Load(const QString& path) {
  // Must come before Open, because opening a shared object already runs its initialisation code.
  if (const QString problem = CheckVst2File(path); !problem.isEmpty()) {
    SetError(problem);
    return false;
  }
  QString error;
  if (!library_.Open(path, &error)) {
    SetError(error);
    return false;
  }
  auto entry = reinterpret_cast<v2::EntryProc>(library_.Symbol("VSTPluginMain"));
  if (!entry) entry = reinterpret_cast<v2::EntryProc>(library_.Symbol("main"));
  if (!entry) {
    SetError(QStringLiteral("no VST 2 entry point"));
    return false;
  }
  // Set just around the entry call, so that questions asked from inside it reach this host. It
  // must be cleared afterwards, or a later call without a host pointer on this thread would land
  // here.
  t_loading = this;
  v2::AEffect* effect = entry(&HostCallback);
  t_loading = nullptr;
  // The magic number is tested before anything is written into the structure.
  if (!effect || effect->magic != v2::kEffectMagic || !effect->dispatcher) {
    SetError(QStringLiteral("the plug-in gave no effect"));
    return false;
  }
  // Has to precede effOpen, during which the plug-in may already call the host and be looked up
  // through this field.
  effect->resvd1 = reinterpret_cast<std::intptr_t>(this);
  effect_ = effect;
  Dispatch(v2::effOpen);
  // Read after effOpen, so channel counts the plug-in settles while opening are the ones tested.
  // Zero inputs are accepted, zero outputs are not, and at least one of the two processing
  // functions must exist.
  if (effect_->numOutputs < 1 || effect_->numInputs < 0 || effect_->numOutputs > 64 ||
      effect_->numInputs > 64 || (!effect_->processReplacing && !effect_->process)) {
    SetError(QStringLiteral("the plug-in has no audio output"));
    return false;
  }
  Dispatch(v2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
  Dispatch(v2::effSetBlockSize, 0, kMaxBlock);

  inputs_ = effect_->numInputs;
  outputs_ = effect_->numOutputs;
  // Sized for the largest block once, so RunBlock needs no allocation. The zeros are also the
  // silence that inputs past the second receive.
  inBuffers_.assign(static_cast<std::size_t>(inputs_), std::vector<float>(kMaxBlock, 0.f));
  outBuffers_.assign(static_cast<std::size_t>(outputs_), std::vector<float>(kMaxBlock, 0.f));
  inPtrs_.clear();
  outPtrs_.clear();
  // These pointers stay valid because the buffers are not resized until Unload clears both.
  for (auto& b : inBuffers_) inPtrs_.push_back(b.data());
  for (auto& b : outBuffers_) outPtrs_.push_back(b.data());
  // The extra null entry keeps the array non-empty, so data() points at a real element even with
  // no inputs.
  inPtrs_.push_back(nullptr);
  outPtrs_.push_back(nullptr);
  samplePos_ = 0;
  return true;
}

// The order matters: the timer stops before the effect goes, and effClose runs plug-in code, so
// the library must still be open. Also works after a Load that stopped early, when effect_ is
// null.
void Vst2Host::Unload() {
  editorIdle_.stop();
  if (effect_) {
    Dispatch(v2::effClose);  // the plug-in frees its effect structure
    effect_ = nullptr;
  }
  library_.Close();
  inBuffers_.clear();
  outBuffers_.clear();
  inPtrs_.clear();
  outPtrs_.clear();
}

// Switches the plug-in on before announcing processing; Suspend reverses the two steps. The sample
// position starts again from 0.
void Vst2Host::Resume() {
  samplePos_ = 0;
  Dispatch(v2::effMainsChanged, 0, 1);
  Dispatch(v2::effStartProcess);
}

void Vst2Host::Suspend() {
  Dispatch(v2::effStopProcess);
  Dispatch(v2::effMainsChanged, 0, 0);
}

void Vst2Host::Idle() {
  Dispatch(v2::effIdle);
}

int Vst2Host::Category() const {
  return static_cast<int>(Dispatch(v2::effGetPlugCategory));
}

QString Vst2Host::EffectName() const {
  // Far larger than kMaxEffectNameLen, as room for plug-ins that write too much. Zeroed first, so
  // an unanswered call reads as an empty name.
  char name[256] = {};
  Dispatch(v2::effGetEffectName, 0, 0, name);
  name[sizeof name - 1] = 0;
  return QString::fromUtf8(name);
}

QString Vst2Host::Title() const {
  const QString name = effect_ ? EffectName() : QString();
  return name.isEmpty() ? FileName() : name;
}

bool Vst2Host::EditorAvailable() const {
  return effect_ && (effect_->flags & v2::kFlagsHasEditor);
}

int Vst2Host::ParameterCount() const {
  return effect_ ? effect_->numParams : 0;
}

QString Vst2Host::ParameterName(int index) const {
  char text[256] = {};
  if (index < 0 || index >= ParameterCount()) return {};
  Dispatch(v2::effGetParamName, index, 0, text);
  text[sizeof text - 1] = 0;
  return QString::fromUtf8(text);
}

// Joins value and unit after trimming both: "-6.0 " and "dB" become "-6.0 dB". An index out of
// range gives an empty string.
QString Vst2Host::ParameterDisplay(int index) const {
  char text[256] = {};
  char label[256] = {};
  if (index < 0 || index >= ParameterCount()) return {};
  Dispatch(v2::effGetParamDisplay, index, 0, text);
  Dispatch(v2::effGetParamLabel, index, 0, label);
  text[sizeof text - 1] = label[sizeof label - 1] = 0;
  const QString value = QString::fromUtf8(text).trimmed();
  const QString unit = QString::fromUtf8(label).trimmed();
  return unit.isEmpty() ? value : value + u' ' + unit;
}

void Vst2Host::SetParameter(int index, double normalized) {
  if (!effect_ || !effect_->setParameter || index < 0 || index >= ParameterCount()) return;
  // Out-of-range values are pulled to the nearest end, so 1.7 is sent as 1.0.
  effect_->setParameter(effect_, index, static_cast<float>(std::clamp(normalized, 0.0, 1.0)));
}

bool Vst2Host::OpenEditorIn(EditorWindow& window) {
  const quintptr parent = window.NativeParent();
  if (!parent) return false;
  v2::ERect* rect = nullptr;
  // Asked before opening to size the window in advance, and again afterwards because the plug-in
  // may settle its size only while opening.
  Dispatch(v2::effEditGetRect, 0, 0, &rect);
  if (rect) window.SetEditorSize(rect->right - rect->left, rect->bottom - rect->top);
  if (!Dispatch(v2::effEditOpen, 0, 0, reinterpret_cast<void*>(parent))) {
    // Some plug-ins answer 0 although they opened; the size tells.
  }
  // Cleared so that an unanswered second query is not mistaken for a fresh rectangle.
  rect = nullptr;
  Dispatch(v2::effEditGetRect, 0, 0, &rect);
  if (rect) window.SetEditorSize(rect->right - rect->left, rect->bottom - rect->top);
  editorWindow_ = &window;
  editorIdle_.start();
  return true;
}

void Vst2Host::CloseEditor() {
  editorIdle_.stop();
  Dispatch(v2::effEditClose);
  editorWindow_ = nullptr;
}

void Vst2Host::ResizeEditor(int width, int height) {
  if (editorWindow_) editorWindow_->SetEditorSize(width, height);
}

// n must not exceed kMaxBlock, the length of the buffers. The result replaces the input in left_
// and right_.
void Vst2Host::RunBlock(int n) {
  if (inputs_ == 1) {
    // Halving keeps the mix within the range of its inputs: 0.8 and 0.4 give 0.6.
    for (int i = 0; i < n; ++i) inBuffers_[0][i] = 0.5f * (left_[i] + right_[i]);
  } else if (inputs_ >= 2) {
    std::memcpy(inPtrs_[0], left_, sizeof(float) * static_cast<std::size_t>(n));
    std::memcpy(inPtrs_[1], right_, sizeof(float) * static_cast<std::size_t>(n));
  }
  const bool replacing = effect_->processReplacing && (effect_->flags & v2::kFlagsCanReplacing);
  // The older process function adds to its outputs, so the previous block would otherwise be heard
  // again.
  if (!replacing)
    for (auto& b : outBuffers_) std::fill(b.begin(), b.begin() + n, 0.f);
  audioTime_.samplePos = samplePos_;
  t_processing = true;
  // Load refused effects with neither function, so the one chosen here exists, even when
  // processReplacing is present without its flag.
  if (replacing || !effect_->process)
    effect_->processReplacing(effect_, inPtrs_.data(), outPtrs_.data(), n);
  else
    effect_->process(effect_, inPtrs_.data(), outPtrs_.data(), n);
  t_processing = false;
  samplePos_ += n;
  std::memcpy(left_, outPtrs_[0], sizeof(float) * static_cast<std::size_t>(n));
  // A single output feeds both sides; outputs past the second are ignored.
  std::memcpy(right_, outPtrs_[outputs_ >= 2 ? 1 : 0], sizeof(float) * static_cast<std::size_t>(n));
}

std::intptr_t Vst2Host::Answer(v2::AEffect*, std::int32_t opcode, std::int32_t index,
                               std::intptr_t value, void* ptr, float) {
  switch (opcode) {
    case v2::audioMasterVersion:
      return 2400;
    case v2::audioMasterCurrentId:
      // 0 until Load has stored the effect, for instance during the entry point.
      return effect_ ? effect_->uniqueID : 0;
    case v2::audioMasterGetSampleRate:
      return static_cast<std::intptr_t>(kSampleRate);
    case v2::audioMasterGetBlockSize:
      return kMaxBlock;
    case v2::audioMasterGetTime: {
      // Separate structures keep a call from outside processing from overwriting the one the audio
      // thread is reading. The returned pointer refers to a member, refilled on the next request.
      v2::TimeInfo& t = t_processing ? audioTime_ : guiTime_;
      const double pos = t.samplePos;
      t = {};
      t.samplePos = pos;
      t.sampleRate = kSampleRate;
      t.tempo = 120;
      // 120 beats a minute are 2 quarter notes a second, so one second of samples gives 2.0.
      t.ppqPos = pos / kSampleRate * 2;
      t.timeSigNumerator = 4;
      t.timeSigDenominator = 4;
      t.flags = v2::kTempoValid | v2::kPpqPosValid | v2::kTimeSigValid;
      return reinterpret_cast<std::intptr_t>(&t);
    }
    case v2::audioMasterGetCurrentProcessLevel:
      return t_processing ? v2::kLevelRealtime : v2::kLevelUser;
    case v2::audioMasterGetAutomationState:
      return 1;  // automation off
    case v2::audioMasterGetLanguage:
      return 1;  // English
    case v2::audioMasterGetVendorString:
      CopyString(ptr, kVendor, v2::kMaxVendorStrLen);
      return 1;
    case v2::audioMasterGetProductString:
      CopyString(ptr, kProduct, v2::kMaxProductStrLen);
      return 1;
    case v2::audioMasterGetVendorVersion:
      return 7200;
    case v2::audioMasterCanDo: {
      const char* what = static_cast<const char*>(ptr);
      if (!what) return 0;
      // Names are matched exactly; an unlisted ability is answered with 0.
      for (const char* yes : {"sendVstTimeInfo", "sizeWindow", "supplyIdle"})
        if (std::strcmp(what, yes) == 0) return 1;
      return 0;
    }
    case v2::audioMasterSizeWindow: {
      const int width = index;
      const int height = static_cast<int>(value);
      // Widgets may be touched only on the GUI thread, so other threads queue the resize. With the
      // window as context object, Qt drops the queued call if the window is destroyed first. The
      // answer 1 may thus precede the actual resize.
      if (IsGuiThread())
        ResizeEditor(width, height);
      else if (editorWindow_)
        QMetaObject::invokeMethod(
            editorWindow_, [this, width, height] { ResizeEditor(width, height); },
            Qt::QueuedConnection);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace platform::vst
