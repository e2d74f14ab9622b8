// Colours as the window system stores them: $00BBGGRR.
#pragma once

#include <cstdint>

namespace vz {

using ColorRef = std::uint32_t;

// The named colours.
namespace colors {
constexpr ColorRef Black = 0x00000000;
constexpr ColorRef White = 0x00FFFFFF;
constexpr ColorRef Red = 0x000000FF;
constexpr ColorRef Maroon = 0x00000080;
constexpr ColorRef Yellow = 0x0000FFFF;
constexpr ColorRef Aqua = 0x00FFFF00;
constexpr ColorRef Lime = 0x0000FF00;
constexpr ColorRef Fuchsia = 0x00FF00FF;
constexpr ColorRef ButtonHighlight = 0x00FFFFFF;
constexpr ColorRef ButtonShadow = 0x00808080;
}  // namespace colors

constexpr int RedOf(ColorRef c) { return c & 0xFF; }
constexpr int GreenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(ColorRef c) { return (c >> 16) & 0xFF; }

// Raster operations of a copy into a picture.
enum class RasterOp : std::uint32_t {
  SrcCopy = 0x00CC0020,
  NotSrcCopy = 0x00330008,
};

}  // namespace vz
