// The program entry, apart from the platform's own start-up code.
#pragma once

#include <functional>

#include "platform/window_system.h"

namespace vz {

class LensWindow;

// Runs the program on a desktop until the lens window closes. Returns the
// process exit code. `built`, where given, is handed the lens window once it
// is made, before the program's loop runs (the tests reach it this way).
int ProgramMain(WindowSystem& system, const std::function<void(LensWindow&)>& built = {});

}  // namespace vz
