#pragma once
// The two lyric dialogs of the score program, created with the other forms at start-up.
#include "viewer/window/AddLyricsForm.h"
#include "viewer/window/AddToMForm.h"
