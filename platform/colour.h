// Colours as the window system stores them: $00BBGGRR.
#pragma once

#include <cstdint>

namespace vz {

using TColor = std::uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clMaroon = 0x00000080;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clAqua = 0x00FFFF00;
constexpr TColor clLime = 0x0000FF00;
constexpr TColor clFuchsia = 0x00FF00FF;
constexpr TColor clBtnHighlight = 0x00FFFFFF;
constexpr TColor clBtnShadow = 0x00808080;

constexpr int RedOf(TColor c) { return c & 0xFF; }
constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }

// Raster operations of a copy into a picture.
enum class RasterOp : std::uint32_t {
  SrcCopy = 0x00CC0020,
  NotSrcCopy = 0x00330008,
};

}  // namespace vz
