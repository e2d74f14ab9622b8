// How every program over this backend starts Qt: the lens, its tests and its
// benchmarks run the same platform plugin at the same scale, so the tests
// exercise the backend that ships.
#pragma once

namespace vz {

// Call before the QApplication is made. The lens must know and set its own
// place on the screen and read the screen under it, which a Wayland session
// grants no client: there it runs through the session's X server (XWayland),
// even where the session asks Qt programs to be Wayland clients
// (QT_QPA_PLATFORM=wayland). And it works in the screen's own
// pixels, as the Windows build does on scaled displays: window sizes, the
// shot, the view mapping and "1 倍" are pixel for pixel, so no scale factor
// of a scaled desktop applies.
void PrepareQtPlatform();

}  // namespace vz
