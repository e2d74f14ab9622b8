// Magnification by window size: the window keeps a 3:2 outer shape, and its
// caption shows the client area over the design client area (292 x 173).
#pragma once

#include <string>

namespace vz {

constexpr int kDesignClientArea = 292 * 173;  // 50516

// Outer width for an outer height: height * 1.5, ties to even.
int ShapeWidthForHeight(int height);

// The factor text: CW * CH times the extended reciprocal of 50516, rounded to
// extended, in the general format with 15 significant digits, with the
// user's decimal separator `point`.
std::string FactorText(int clientWidth, int clientHeight, const std::string& point = ".");

// Whether the view is at actual size: the client area holds the design
// client area's pixels exactly, and the caption's factor reads 1.
constexpr bool AtActualSize(int clientWidth, int clientHeight) {
  return static_cast<long long>(clientWidth) * clientHeight == kDesignClientArea;
}

// The window caption: the factor text, a space and the character for "times".
std::string MagnificationCaption(int clientWidth, int clientHeight, const std::string& point = ".");

}  // namespace vz
