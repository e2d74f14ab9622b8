// Where the view starts in the screen shot. At the design client size
// 292 x 173 the view origin is the client area's screen position; a larger
// client area scales the position by CW / 292 across and CH / 173 down, so one
// pixel of window movement moves the view by about that many shot pixels.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace vz {

constexpr int kDesignClientWidth = 292;
constexpr int kDesignClientHeight = 173;

// round(position * extent / design) in 80-bit extended arithmetic: the
// extended reciprocal of `design` times `extent`, rounded; times `position`,
// rounded; then to an integer with ties to even.
int MapViewCoordinate(std::int16_t position, int extent, int design);

// The view origin for a client area at `clientOrigin` of size `client`.
Point ViewOrigin(Point clientOrigin, Size client);

}  // namespace vz
