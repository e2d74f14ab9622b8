// The frame a window manager will put around a top-level window, learned
// before the window is first shown, so the window can be made with its outer
// rectangle where the program asked for it (as a Windows window is).
#pragma once

#include <QMargins>
#include <Qt>

namespace vz::qt {

// Asks the window manager for the frame it gives a top-level window with
// these flags: left, top, right and bottom. A probe window with the flags is
// made for the question, never shown, and destroyed (a window made native
// before its first show would carry stale configure events into it). Zero
// when there is no window manager, when it does not answer such requests
// within a moment, or off X11.
QMargins RequestFrameExtents(Qt::WindowFlags flags);

}  // namespace vz::qt
