/*
 * Fills the instrument name table once at start-up, copying the platform's program names and then
 * setting the percussion entry.
 */
#include "viewer/notation/InstList.h"

#include "platform/core/GeneralMidiNames.h"

namespace clefwarden {

const std::array<std::string_view, 129> kInstrumentNames = [] {
  std::array<std::string_view, 129> names{};
  for (size_t i = 0; i < platform::kGeneralMidiPrograms.size(); ++i)
    names[i] = platform::kGeneralMidiPrograms[i];
  names[kPercussionInstrument] = "Percussion";
  return names;
}();

}  // namespace clefwarden
