// Whether one of the program's own windows is the desktop's active window, as
// the window manager says (_NET_ACTIVE_WINDOW). While a window manager moves
// or sizes a window by its frame it holds the keyboard, so Qt takes the
// program for inactive; the active window is still the program's.
#pragma once

#include <optional>

namespace vz::qt {

// Nothing when no window manager keeps the property (none runs, one that ran
// has gone and left it behind, or off X11).
std::optional<bool> ActiveWindowIsOurs();

}  // namespace vz::qt
