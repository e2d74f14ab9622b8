// Whether one of the program's own windows is the desktop's active window, as
// the window manager says (_NET_ACTIVE_WINDOW). While a window manager moves
// or sizes a window by its frame it holds the keyboard, so Qt takes the
// program for inactive; the active window is still the program's.
#pragma once

#include <xcb/xcb.h>

#include <optional>

namespace vz::qt {

// Asked every second by the stay-in-front timer, so it asks the X server in
// two round trips: the root window's three properties together, then the
// manager's check window. The atoms are interned once, on the first query.
class ActiveWindowQuery {
 public:
  // Nothing when no window manager keeps the property (none runs, one that
  // ran has gone and left it behind, or off X11).
  std::optional<bool> IsOurs();

 private:
  xcb_connection_t* connection_ = nullptr;  // the one the atoms are for
  xcb_atom_t check_ = XCB_ATOM_NONE, supported_ = XCB_ATOM_NONE, active_ = XCB_ATOM_NONE;
};

}  // namespace vz::qt
