// The program entry, apart from the platform's own start-up code.
#pragma once

#include "platform/window_system.h"

namespace vz {

// Runs the program on a desktop until the lens window closes. Returns the
// process exit code.
int ProgramMain(WindowSystem& system);

}  // namespace vz
