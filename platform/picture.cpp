#include "platform/picture.h"

#include <algorithm>
#include <cstdlib>

namespace vz {

Picture::Picture(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * height_, PixelOf(clWhite)) {}

void Picture::Fill(Pixel p) { std::fill(pixels_.begin(), pixels_.end(), p); }

std::vector<int> StretchIndices(int targetExtent, int sourceExtent) {
  const long long n = std::llabs(targetExtent);
  const long long m = std::llabs(sourceExtent);
  const bool mirrored = (targetExtent < 0) != (sourceExtent < 0);
  std::vector<int> index(static_cast<std::size_t>(n));
  for (long long i = 0; i < n; ++i) {
    long long j = (2 * i + 1) * m / (2 * n);
    index[std::size_t(i)] = int(mirrored ? m - 1 - j : j);
  }
  return index;
}

namespace {

inline Pixel Apply(RasterOp op, Pixel p) { return op == RasterOp::NotSrcCopy ? (~p & 0x00FFFFFFu) : p; }

}  // namespace

void Picture::CopyFrom(Rect to, const Picture& source, Rect from, RasterOp op) {
  const int tw = to.Width(), th = to.Height();
  const int sw = from.Width(), sh = from.Height();
  if (tw == 0 || th == 0 || sw == 0 || sh == 0 || Empty()) return;

  // Reading and writing the same buffer: read from a snapshot of it.
  Picture copy;
  const Picture* src = &source;
  if (&source == this) {
    copy = *this;
    src = &copy;
  }

  const int tx0 = std::min(to.left, to.right), ty0 = std::min(to.top, to.bottom);
  const int sx0 = std::min(from.left, from.right), sy0 = std::min(from.top, from.bottom);
  const bool unscaled = std::abs(tw) == std::abs(sw) && std::abs(th) == std::abs(sh) &&
                        (tw < 0) == (sw < 0) && (th < 0) == (sh < 0);

  // Only target pixels inside this picture are visited.
  const int xBegin = std::max(0, -tx0), xEnd = std::min(std::abs(tw), width_ - tx0);
  const int yBegin = std::max(0, -ty0), yEnd = std::min(std::abs(th), height_ - ty0);
  if (xBegin >= xEnd || yBegin >= yEnd) return;

  std::vector<int> columns, rows;
  if (!unscaled) {
    columns = StretchIndices(tw, sw);
    rows = StretchIndices(th, sh);
  }
  const Pixel outside = Apply(op, PixelOf(clBlack));
  for (int i = yBegin; i < yEnd; ++i) {
    const int sy = sy0 + (unscaled ? i : rows[std::size_t(i)]);
    Pixel* out = Row(ty0 + i) + tx0;
    if (sy < 0 || sy >= src->height_) {
      std::fill(out + xBegin, out + xEnd, outside);
      continue;
    }
    const Pixel* in = src->Row(sy);
    if (unscaled) {
      // Split the row into the parts before, inside and after the source.
      const int insideBegin = std::clamp(-sx0, xBegin, xEnd);
      const int insideEnd = std::clamp(src->width_ - sx0, insideBegin, xEnd);
      std::fill(out + xBegin, out + insideBegin, outside);
      if (op == RasterOp::SrcCopy) {
        std::copy(in + sx0 + insideBegin, in + sx0 + insideEnd, out + insideBegin);
      } else {
        for (int x = insideBegin; x < insideEnd; ++x) out[x] = Apply(op, in[sx0 + x]);
      }
      std::fill(out + insideEnd, out + xEnd, outside);
    } else if (i > yBegin && rows[std::size_t(i)] == rows[std::size_t(i - 1)]) {
      // An enlarged row repeats the row above it.
      const Pixel* above = Row(ty0 + i - 1) + tx0;
      std::copy(above + xBegin, above + xEnd, out + xBegin);
    } else {
      for (int x = xBegin; x < xEnd; ++x) {
        const int sx = sx0 + columns[std::size_t(x)];
        out[x] = (sx < 0 || sx >= src->width_) ? outside : Apply(op, in[sx]);
      }
    }
  }
}

void Picture::DrawRectangle(Rect r, TColor pen, TColor brush, PenMix mix) {
  const Pixel penPixel = PixelOf(pen), brushPixel = PixelOf(brush);
  auto paint = [&](int x, int y, Pixel paint) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Pixel& p = pixels_[std::size_t(y) * width_ + x];
    p = mix == PenMix::Mask ? (p & paint) : paint;
  };
  const int l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
  const int t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
  if (rr - l < 1 || b - t < 1) return;
  // Inside first, clipped to the picture; then the outline.
  const int il = std::max(l + 1, 0), ir = std::min(rr - 1, width_);
  const int it = std::max(t + 1, 0), ib = std::min(b - 1, height_);
  for (int y = it; y < ib; ++y) {
    Pixel* row = Row(y);
    for (int x = il; x < ir; ++x) row[x] = mix == PenMix::Mask ? (row[x] & brushPixel) : brushPixel;
  }
  for (int x = std::max(l, 0); x < std::min(rr, width_); ++x) {
    paint(x, t, penPixel);
    if (b - 1 != t) paint(x, b - 1, penPixel);
  }
  for (int y = std::max(t + 1, 0); y < std::min(b - 1, height_); ++y) {
    paint(l, y, penPixel);
    if (rr - 1 != l) paint(rr - 1, y, penPixel);
  }
}

}  // namespace vz
