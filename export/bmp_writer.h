// BMP files: uncompressed, bottom-up, at a given colour depth (the screen's).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture.h"

namespace vz {

// The whole file: file header, information header, colour table (8 bits per
// pixel or fewer), pixel rows bottom row first, each padded to 4 bytes.
// Depths 32, 24, 16 (5-5-5), 8 (3-3-2 colour cube), 4 (the 16 standard
// colours) and 1 (black and white); any other depth is written at 32.
std::vector<std::uint8_t> EncodeBmp(const Picture& picture, int bitsPerPixel);

}  // namespace vz
