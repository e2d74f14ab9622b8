// A picture: a 32-bit pixel buffer in the screen's usual format (blue, green,
// red and an unused byte, top row first) with the drawing state the lens needs:
// a copy mode for copies into it, and rectangles drawn under a pen mix.
//
// Copies follow the window system's stretched block copy: a rectangle of the
// source goes to a rectangle of the target, one to one when the sizes agree,
// otherwise nearest-neighbour (pixels repeated or dropped, never blended); a
// rectangle given right-to-left or bottom-to-top mirrors. One sampling phase
// serves every stretch of the program (the display and the snapshot alike):
// target pixel i of n takes source pixel floor((2i + 1) * m / (2n)) of m.
//
// Outside the source: where a copy reads beyond the source picture, it reads
// black, and the raster operation applies to that black as to any pixel (so an
// inverting copy writes white there). Target pixels outside the target picture
// are dropped. Any rectangle is safe, negative, reversed, empty or beyond
// either picture, up to the whole int range: the work is proportional to the
// target pixels inside this picture, whatever the rectangles' extents.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/colour.h"
#include "platform/geometry.h"
#include "platform/pixel_runs.h"

namespace vz {

// 0x..RRGGBB in memory order B, G, R, unused. The unused byte is 0 in what
// the program makes itself; a screen shot may carry whatever the display
// server keeps there, and no output reads it (files and the clipboard take
// the three colours).
using Pixel = std::uint32_t;

constexpr Pixel PixelOf(ColorRef c) {
  return (Pixel(RedOf(c)) << 16) | (Pixel(GreenOf(c)) << 8) | Pixel(BlueOf(c));
}
constexpr ColorRef ColorOf(Pixel p) {
  return ColorRef((p >> 16) & 0xFF) | (ColorRef((p >> 8) & 0xFF) << 8) | (ColorRef(p & 0xFF) << 16);
}

enum class PenMix { Copy, Mask };

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height);  // white
  // A picture whose pixels are left as they come, for a caller that writes
  // every one of them before anything reads it.
  static Picture Unfilled(int width, int height);
  // A picture drawn straight into memory that someone else owns (a window's
  // bitmap), rows of `width` pixels with no padding; the memory must outlive
  // the picture. A copy of it owns its pixels.
  static Picture Borrow(Pixel* pixels, int width, int height);
  Picture(const Picture& other);
  Picture(Picture&& other) noexcept;
  Picture& operator=(const Picture& other);
  Picture& operator=(Picture&& other) noexcept;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  Pixel At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  void Set(int x, int y, Pixel p) { pixels_[std::size_t(y) * width_ + x] = p; }
  Pixel* Row(int y) { return pixels_ + std::size_t(y) * width_; }
  const Pixel* Row(int y) const { return pixels_ + std::size_t(y) * width_; }
  void Fill(Pixel p);

  // Raster operation of every CopyFrom that does not name its own.
  RasterOp copyMode = RasterOp::SrcCopy;

  // Copies source rectangle `from` of `source` into rectangle `to` of this
  // picture (see the header comment). `source` may be this picture: the copy
  // then reads the pixels as they were before it began.
  void CopyFrom(Rect to, const Picture& source, Rect from, RasterOp op);
  void CopyFrom(Rect to, const Picture& source, Rect from) { CopyFrom(to, source, from, copyMode); }

  // Draws a rectangle with a solid one-pixel pen and a solid brush, both under
  // `mix`: the outline is columns left and right - 1, rows top and bottom - 1;
  // the inside is filled. Under the mask mix the new pixel is paint AND old.
  void DrawRectangle(Rect r, ColorRef pen, ColorRef brush, PenMix mix);

  // A coloured film: a rectangle drawn under the mask mix.
  struct Film {
    Rect rect;
    ColorRef pen = colors::Black;
    ColorRef brush = colors::White;
  };
  // The copy and then the film over it, as CopyFrom followed by
  // DrawRectangle(film.rect, film.pen, film.brush, PenMix::Mask), with each
  // row filmed as soon as it is copied, while it is still in the cache.
  void CopyFrom(Rect to, const Picture& source, Rect from, RasterOp op, const Film& film);

  // The build of the pixel loops this picture's copies run: the processor's
  // best, unless a test names another (platform/pixel_runs.h).
  void UseRuns(const PixelRuns& runs) { runs_ = &runs; }

 private:
  // Working memory of the stretched copies, kept so that repeated copies do
  // not allocate; never copied with the picture.
  struct Scratch {
    std::vector<std::int32_t> columns;
    Scratch() = default;
    Scratch(const Scratch&) {}
    Scratch& operator=(const Scratch&) { return *this; }
  };

  // The copy, filming each row it writes when `film` is given.
  void Copy(Rect to, const Picture& source, Rect from, RasterOp op, const Film* film);
  // A rectangle inside this picture mirrored onto itself, in place.
  void MirrorInPlace(int left, int top, int columns, int rows, bool leftRight, bool upDown, RasterOp op);

  const PixelRuns* runs_ = &PixelRuns::Best();
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<Pixel[]> owned_;  // the pixels, unless borrowed
  Pixel* pixels_ = nullptr;         // owned_.data() or the borrowed memory
  Scratch scratch_;
};

}  // namespace vz
