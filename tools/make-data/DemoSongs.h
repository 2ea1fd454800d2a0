#pragma once
// The demo songs a first run copies into the user's demo folder: each one made by the pattern
// generators with a fixed seed, over one of the beat library's grooves, with the instruments,
// root and key its name gives.
#include <QString>

#include "project/format/ProjectValue.h"

namespace make_data {

// The demo song of that name (without ".ztl"); throws std::invalid_argument for a name whose
// recipe is unknown.
project::ProjectValue DemoSong(const QString& name);

}  // namespace make_data
