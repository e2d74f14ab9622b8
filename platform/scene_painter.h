// Paints the portable part of a client scene (panel, bevel, pictures) into a
// picture of the client area's size. Both backends use it, so the display
// stretch is the same nearest-neighbour phase as every other stretch.
#pragma once

#include "platform/picture.h"
#include "platform/window_system.h"

namespace vz {

void PaintScene(Picture& client, const ClientScene& scene);

}  // namespace vz
