// The frame a window manager will put around a top-level window, learned
// before the window is first shown, so the window can be made with its outer
// rectangle where the program asked for it (as a Windows window is).
#pragma once

#include <QMargins>

class QWidget;

namespace vz::qt {

// Asks the window manager for the frame of `window` (made native here, not
// shown): left, top, right and bottom. Zero when there is no window manager,
// when it does not answer such requests within a moment, or off X11.
QMargins RequestFrameExtents(QWidget& window);

}  // namespace vz::qt
