// Slow, obviously right models of the picture operations and the snapshot,
// written from the rules in platform/picture.h and export/snapshot.cpp one
// pixel at a time. The tests and the fuzz target hold the fast code to them.
// Valid for rectangle extents below 2^30 (plain 64-bit products).
#pragma once

#include <algorithm>
#include <cstdint>

#include "export/snapshot.h"
#include "lens/view_mapping.h"
#include "platform/picture.h"

namespace vz::reference {

// Target index i of extent n takes source index floor((2i + 1) m / 2n) of m.
inline std::int64_t SourceIndex(std::int64_t i, std::int64_t n, std::int64_t m) {
  return (2 * i + 1) * m / (2 * n);
}

inline Pixel ApplyOp(RasterOp op, Pixel p) { return op == RasterOp::NotSrcCopy ? (~p & 0x00FFFFFFu) : p; }

// The source pixel (or black outside it) that target pixel (x, y) takes, or
// false when (x, y) lies outside the target rectangle.
inline bool Sample(const Picture& source, Rect to, Rect from, std::int64_t x, std::int64_t y, Pixel& out) {
  const std::int64_t tw = std::int64_t(to.right) - to.left, th = std::int64_t(to.bottom) - to.top;
  const std::int64_t sw = std::int64_t(from.right) - from.left, sh = std::int64_t(from.bottom) - from.top;
  if (tw == 0 || th == 0 || sw == 0 || sh == 0) return false;
  const std::int64_t tx0 = std::min(to.left, to.right), ty0 = std::min(to.top, to.bottom);
  const std::int64_t i = x - tx0, k = y - ty0;
  const std::int64_t n = tw < 0 ? -tw : tw, nh = th < 0 ? -th : th;
  const std::int64_t m = sw < 0 ? -sw : sw, mh = sh < 0 ? -sh : sh;
  if (i < 0 || i >= n || k < 0 || k >= nh) return false;
  std::int64_t j = SourceIndex(i, n, m), l = SourceIndex(k, nh, mh);
  if ((tw < 0) != (sw < 0)) j = m - 1 - j;
  if ((th < 0) != (sh < 0)) l = mh - 1 - l;
  const std::int64_t sx = std::int64_t(std::min(from.left, from.right)) + j;
  const std::int64_t sy = std::int64_t(std::min(from.top, from.bottom)) + l;
  const bool inside = sx >= 0 && sy >= 0 && sx < source.Width() && sy < source.Height();
  out = inside ? source.At(int(sx), int(sy)) : PixelOf(colors::Black);
  return true;
}

// Picture::CopyFrom, pixel by pixel (the source read as it was).
inline void CopyFrom(Picture& target, Rect to, const Picture& sourceIn, Rect from, RasterOp op) {
  const Picture source = sourceIn;
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x) {
      Pixel p;
      if (Sample(source, to, from, x, y, p)) target.Set(x, y, ApplyOp(op, p));
    }
}

// Picture::DrawRectangle.
inline void DrawRectangle(Picture& target, Rect r, ColorRef pen, ColorRef brush, PenMix mix) {
  const std::int64_t l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
  const std::int64_t t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
  if (rr - l < 1 || b - t < 1) return;
  for (int y = 0; y < target.Height(); ++y)
    for (int x = 0; x < target.Width(); ++x) {
      if (x < l || x >= rr || y < t || y >= b) continue;
      const bool outline = x == l || x == rr - 1 || y == t || y == b - 1;
      const Pixel paint = PixelOf(outline ? pen : brush);
      target.Set(x, y, mix == PenMix::Mask ? (target.At(x, y) & paint) : paint);
    }
}

// The snapshot as its steps describe it: region, stretch onto itself,
// inversion, film, crop.
inline Picture Snapshot(const SnapshotInputs& in) {
  const int w = in.client.width, h = in.client.height;
  Picture picture(w, h);
  const Rect whole{0, 0, w, h};
  CopyFrom(picture, whole, *in.shot,
           Rect{in.viewOrigin.x, in.viewOrigin.y, in.viewOrigin.x + w, in.viewOrigin.y + h},
           RasterOp::SrcCopy);
  const int right = int(std::int64_t(w) * w / kDesignClientWidth);
  const int bottom = int(std::int64_t(h) * h / kDesignClientHeight);
  CopyFrom(picture, Rect{0, 0, right, bottom}, picture, whole, RasterOp::SrcCopy);
  if (in.copyMode != RasterOp::SrcCopy) CopyFrom(picture, whole, picture, whole, in.copyMode);
  if (in.filmOn) DrawRectangle(picture, whole, colors::Black, in.filmColor, PenMix::Mask);
  if (!in.compactOn) return picture;
  const int s = in.compactSize;
  Picture crop(s, s);
  CopyFrom(crop, Rect{0, 0, s, s}, picture, Rect{0, 0, s, s}, RasterOp::SrcCopy);
  return crop;
}

inline bool SamePixels(const Picture& a, const Picture& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) return false;
  return true;
}

}  // namespace vz::reference
