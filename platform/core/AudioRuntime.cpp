#include "platform/core/AudioRuntime.h"

#include <rtaudio/RtAudio.h>
#include <vector>

namespace platform {

QString AudioRuntimeVersion() {
  std::vector<RtAudio::Api> apis;
  RtAudio::getCompiledApi(apis);
  if (apis.empty()) return {};
  return QString::fromStdString(RtAudio::getVersion());
}

}  // namespace platform
