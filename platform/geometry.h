// Points, sizes and rectangles in pixels. Rectangles exclude their right and
// bottom edges, as the window system's do.
//
// Window and control rectangles come from the window system, which holds
// their coordinates to 16-bit values; the helpers here are nevertheless
// defined for every int: a width, height or corner beyond the int range is
// clamped to it. Picture operations take any rectangle and widen its
// coordinates themselves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vz {

// A wide value held to the int range.
constexpr int ClampToInt(std::int64_t v) {
  return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static constexpr Rect FromSize(int left, int top, int width, int height) {
    return {left, top, ClampToInt(std::int64_t(left) + width), ClampToInt(std::int64_t(top) + height)};
  }
  constexpr int Width() const { return ClampToInt(std::int64_t(right) - left); }
  constexpr int Height() const { return ClampToInt(std::int64_t(bottom) - top); }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vz
