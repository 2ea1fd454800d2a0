#pragma once
#include <functional>

// Runs `onTerm` on the GUI thread when the process receives SIGTERM or SIGINT (a desktop
// logging out, or a terminal's Ctrl+C).
void InstallTermSignalHandler(std::function<void()> onTerm);
