// The shot of the primary screen, two ways: straight from the X server in
// bands (the program's way where the server's pixels are 32-bit BGRX, as they
// are at depth 24 on the common little-endian machines), or through Qt's grab
// (anywhere else, Wayland included). Both copy the screen's top-left part
// that fits into `into`, unscaled.
#pragma once

#include <QRect>

#include "platform/picture.h"

namespace vz::qt {

// `primary` is the primary screen's place among all the display's screens.
// False when the display is not X11, its pixels are laid out otherwise, or
// the place starts outside the root window (`into` untouched then), or when
// the server stops answering midway (the bands read so far are in `into`).
bool GrabScreenFromX11(Picture& into, const QRect& primary);
void GrabScreenWithQt(Picture& into);

}  // namespace vz::qt
