// Whether the user holds a mouse button down anywhere on the screen: while a
// window manager sizes a window interactively, the pointer is its, and the
// program hears of the drag only through this.
#pragma once

namespace vz::qt {

// False off X11.
bool PointerButtonHeld();

}  // namespace vz::qt
