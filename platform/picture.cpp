#include "platform/picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

#include "platform/pixel_runs.h"
#include "platform/wide_arithmetic.h"

namespace vz {

namespace {

// Coordinates are widened before any arithmetic: the extent of a rectangle of
// ints needs 33 bits.
using Wide = std::int64_t;

std::size_t PixelCount(int width, int height) {
  const std::uint64_t count = std::uint64_t(width) * std::uint64_t(height);
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(Pixel)) throw std::bad_alloc();
  return std::size_t(count);
}

// Walks the nearest-neighbour source index j(i) = floor((2i + 1) * m / (2n))
// for target indices i = first, first + 1, ... of a target extent n and a
// source extent m, exactly and without a table of the whole extent.
class NearestStepper {
 public:
  NearestStepper(std::uint64_t n, std::uint64_t m, std::uint64_t first)
      : divisor_(2 * n), stepWhole_(2 * m / divisor_), stepRest_(2 * m % divisor_) {
    const QuotientRemainder start = MultiplyDivide(2 * first + 1, m, divisor_);
    index_ = start.quotient;
    rest_ = start.remainder;
  }
  std::uint64_t Index() const { return index_; }
  void Next() {
    index_ += stepWhole_;
    rest_ += stepRest_;
    if (rest_ >= divisor_) {
      rest_ -= divisor_;
      ++index_;
    }
  }

 private:
  std::uint64_t divisor_, stepWhole_, stepRest_;
  std::uint64_t index_ = 0, rest_ = 0;
};

constexpr Pixel kChannels = 0x00FFFFFFu;

inline Pixel Apply(RasterOp op, Pixel p) { return op == RasterOp::NotSrcCopy ? (~p & kChannels) : p; }

// A gathered run: source column columns[k], or black (through the operation)
// where it is negative.
void GatherRun(const Pixel* in, const std::int32_t* columns, Pixel* out, int count, RasterOp op) {
  const Pixel outside = Apply(op, PixelOf(colors::Black));
  if (op == RasterOp::NotSrcCopy) {
    for (int k = 0; k < count; ++k) out[k] = columns[k] < 0 ? outside : (~in[columns[k]] & kChannels);
  } else {
    for (int k = 0; k < count; ++k) out[k] = columns[k] < 0 ? outside : in[columns[k]];
  }
}

// The source index for target index i of an axis, as a coordinate of the
// source picture (possibly outside it).
struct Axis {
  Wide targetLow;     // low end of the target range
  Wide extent;        // target extent n > 0
  Wide sourceLow;     // low end of the source range
  Wide sourceExtent;  // m > 0
  bool mirrored;
};

Axis MakeAxis(int toLow, int toHigh, int fromLow, int fromHigh) {
  const Wide t = Wide(toHigh) - toLow, s = Wide(fromHigh) - fromLow;
  return {std::min<Wide>(toLow, toHigh), t < 0 ? -t : t, std::min<Wide>(fromLow, fromHigh), s < 0 ? -s : s,
          (t < 0) != (s < 0)};
}

// A film's rows as a copy meets them: which run of a row one mask covers
// (the outline's colour on its top and bottom rows, the brush between),
// and the two outline pixels of a row between. Worked out once per copy.
class FilmRows {
 public:
  struct Span {
    Wide low = 0, high = 0;
    Pixel mask = 0;
  };
  FilmRows(const Picture::Film& film, int width)
      : left_(std::min(film.rect.left, film.rect.right)),
        right_(std::max(film.rect.left, film.rect.right)),
        top_(std::min(film.rect.top, film.rect.bottom)),
        bottom_(std::max(film.rect.top, film.rect.bottom)),
        outline_{std::max<Wide>(left_, 0), std::min<Wide>(right_, width), PixelOf(film.pen)},
        inside_{std::max<Wide>(left_ + 1, 0), std::min<Wide>(right_ - 1, width), PixelOf(film.brush)},
        outlineLeft_(left_ >= 0 && left_ < width ? int(left_) : -1),
        outlineRight_(right_ - 1 != left_ && right_ - 1 >= 0 && right_ - 1 < width ? int(right_ - 1) : -1) {
    if (right_ - left_ < 1) bottom_ = top_;  // no columns: nothing to film
  }
  Wide Top() const { return top_; }
  Wide Bottom() const { return bottom_; }
  bool OutlineRow(Wide y) const { return y == top_ || y == bottom_ - 1; }
  Span SpanOf(Wide y) const {
    if (y < top_ || y >= bottom_) return {};
    return OutlineRow(y) ? outline_ : inside_;
  }
  // Masks row y, but for [doneLow, doneHigh) of its span, masked already.
  void Apply(Pixel* row, Wide y, Wide doneLow, Wide doneHigh) const {
    if (y < top_ || y >= bottom_) return;
    const Span& span = OutlineRow(y) ? outline_ : inside_;
    // (A copy that filmed the row as it wrote it has masked its whole span.)
    if (doneLow > span.low || doneHigh < span.high) MaskRest(row, span, doneLow, doneHigh);
    if (OutlineRow(y)) return;
    if (outlineLeft_ >= 0) row[outlineLeft_] &= outline_.mask;
    if (outlineRight_ >= 0) row[outlineRight_] &= outline_.mask;
  }

 private:
  Wide left_, right_, top_, bottom_;
  Span outline_, inside_;
  int outlineLeft_, outlineRight_;  // the outline's pixels on the rows between (-1: none in the picture)

  [[gnu::noinline]] static void MaskRest(Pixel* row, const Span& span, Wide doneLow, Wide doneHigh) {
    for (Wide x = span.low; x < std::min(doneLow, span.high); ++x) row[x] &= span.mask;
    for (Wide x = std::max(doneHigh, span.low); x < span.high; ++x) row[x] &= span.mask;
  }
};

}  // namespace

Picture Picture::Unfilled(int width, int height) {
  Picture p;
  p.width_ = std::max(width, 0);
  p.height_ = std::max(height, 0);
  p.owned_.reset(new Pixel[PixelCount(p.width_, p.height_)]);
  p.pixels_ = p.owned_.get();
  return p;
}

Picture::Picture(int width, int height) : Picture(Unfilled(width, height)) { Fill(PixelOf(colors::White)); }

Picture Picture::Borrow(Pixel* pixels, int width, int height) {
  Picture p;
  p.width_ = pixels ? std::max(width, 0) : 0;
  p.height_ = pixels ? std::max(height, 0) : 0;
  p.pixels_ = pixels;
  return p;
}

Picture::Picture(const Picture& other)
    : copyMode(other.copyMode),
      runs_(other.runs_),
      width_(other.width_),
      height_(other.height_),
      owned_(new Pixel[PixelCount(other.width_, other.height_)]),
      pixels_(owned_.get()) {
  std::copy(other.pixels_, other.pixels_ + PixelCount(width_, height_), pixels_);
}

Picture::Picture(Picture&& other) noexcept { *this = std::move(other); }

Picture& Picture::operator=(const Picture& other) {
  if (this != &other) *this = Picture(other);
  return *this;
}

Picture& Picture::operator=(Picture&& other) noexcept {
  if (this == &other) return *this;
  const bool borrowed = other.pixels_ != other.owned_.get();
  copyMode = other.copyMode;
  runs_ = other.runs_;
  width_ = other.width_;
  height_ = other.height_;
  owned_ = std::move(other.owned_);
  pixels_ = borrowed ? other.pixels_ : owned_.get();
  other.width_ = other.height_ = 0;
  other.pixels_ = nullptr;
  return *this;
}

void Picture::Fill(Pixel p) { std::fill(pixels_, pixels_ + PixelCount(width_, height_), p); }

void Picture::CopyFrom(Rect to, const Picture& source, Rect from, RasterOp op) {
  Copy(to, source, from, op, nullptr);
}

void Picture::CopyFrom(Rect to, const Picture& source, Rect from, RasterOp op, const Film& film) {
  Copy(to, source, from, op, &film);
}

void Picture::Copy(Rect to, const Picture& source, Rect from, RasterOp op, const Film* film) {
  if (Empty()) return;
  // The film's rows the copy does not write are filmed on their own.
  std::optional<FilmRows> filmRows;
  if (film) filmRows.emplace(*film, width_);
  struct FilmRest {
    Picture& picture;
    const std::optional<FilmRows>& film;
    int copiedTop = 0, copiedBottom = 0;  // the rows the copy wrote and filmed
    ~FilmRest() {
      if (!film) return;
      const Wide t = std::max<Wide>(film->Top(), 0), b = std::min<Wide>(film->Bottom(), picture.height_);
      for (Wide y = t; y < b; ++y)
        if (y < copiedTop || y >= copiedBottom) film->Apply(picture.Row(int(y)), y, 0, 0);
    }
  } rest{*this, filmRows};
  const Axis ax = MakeAxis(to.left, to.right, from.left, from.right);
  const Axis ay = MakeAxis(to.top, to.bottom, from.top, from.bottom);
  if (ax.extent == 0 || ay.extent == 0 || ax.sourceExtent == 0 || ay.sourceExtent == 0) return;

  // Only target pixels inside this picture are visited: indices [begin, end)
  // of each axis, at most the picture's size.
  const Wide xBegin = std::max<Wide>(0, -ax.targetLow),
             xEnd = std::min<Wide>(ax.extent, width_ - ax.targetLow);
  const Wide yBegin = std::max<Wide>(0, -ay.targetLow),
             yEnd = std::min<Wide>(ay.extent, height_ - ay.targetLow);
  if (xBegin >= xEnd || yBegin >= yEnd) return;
  const int columns = int(xEnd - xBegin), rows = int(yEnd - yBegin);
  const int outX = int(ax.targetLow + xBegin), outY = int(ay.targetLow + yBegin);

  // A rectangle of this picture mirrored onto itself: pixels swapped in
  // pairs, with no copy of the picture (the mirror commands flip the whole
  // shot this way).
  if (&source == this && !film && (ax.mirrored || ay.mirrored) && ax.extent == ax.sourceExtent &&
      ay.extent == ay.sourceExtent && ax.targetLow == ax.sourceLow && ay.targetLow == ay.sourceLow &&
      xBegin == 0 && xEnd == ax.extent && yBegin == 0 && yEnd == ay.extent) {
    MirrorInPlace(outX, outY, columns, rows, ax.mirrored, ay.mirrored, op);
    return;
  }

  // Reading and writing the same buffer: read from a copy of it, unless every
  // target pixel reads the source pixel at its own place.
  Picture copy;
  const Picture* src = &source;
  if (&source == this && !(to == from && ax.extent == ax.sourceExtent && !ax.mirrored &&
                           ay.extent == ay.sourceExtent && !ay.mirrored)) {
    copy = *this;
    src = &copy;
  }
  const Wide srcWidth = src->width_, srcHeight = src->height_;
  const Pixel outside = Apply(op, PixelOf(colors::Black));

  // Columns: one to one needs no table; a stretch gathers through one built
  // for the visible columns only.
  const bool straightX = ax.extent == ax.sourceExtent && !ax.mirrored;
  Wide insideBegin = 0, insideEnd = 0;             // visible indices whose source column lies in the source
  const Wide firstColumn = ax.sourceLow + xBegin;  // source column of the first visible index (straight)
  if (straightX) {
    insideBegin = std::clamp<Wide>(-firstColumn, 0, columns);
    insideEnd = std::clamp<Wide>(srcWidth - firstColumn, insideBegin, columns);
  } else {
    std::vector<std::int32_t>& table = scratch_.columns;
    table.resize(std::size_t(columns));
    NearestStepper step(std::uint64_t(ax.extent), std::uint64_t(ax.sourceExtent), std::uint64_t(xBegin));
    for (int k = 0; k < columns; ++k, step.Next()) {
      const Wide j = Wide(step.Index());
      const Wide sx = ax.sourceLow + (ax.mirrored ? ax.sourceExtent - 1 - j : j);
      table[std::size_t(k)] = (sx < 0 || sx >= srcWidth) ? -1 : std::int32_t(sx);
    }
  }

  const bool straightY = ay.extent == ay.sourceExtent && !ay.mirrored;
  NearestStepper rowStep(std::uint64_t(ay.extent), std::uint64_t(ay.sourceExtent), std::uint64_t(yBegin));
  Wide previousRow = 0;
  for (int r = 0; r < rows; ++r) {
    const Wide j = straightY ? yBegin + r : Wide(rowStep.Index());
    if (!straightY) rowStep.Next();
    const Wide sy = ay.sourceLow + (ay.mirrored ? ay.sourceExtent - 1 - j : j);
    const int y = outY + r;
    Pixel* out = Row(y) + outX;
    // The film's span of this row that the copy itself masks: none yet.
    Wide maskedLow = 0, maskedHigh = 0;
    if (r > 0 && sy == previousRow && !filmRows) {
      // An enlarged row repeats the row above it (filmed rows differ).
      std::memcpy(out, out - width_, std::size_t(columns) * sizeof(Pixel));
    } else if (sy < 0 || sy >= srcHeight || srcWidth == 0) {
      // An empty source (no columns or no rows) has no row to read at all.
      std::fill(out, out + columns, outside);
    } else if (straightX) {
      const Pixel* in = src->Row(int(sy)) + firstColumn;
      std::fill(out, out + insideBegin, outside);
      const FilmRows::Span span = filmRows ? filmRows->SpanOf(y) : FilmRows::Span{};
      // Picture columns [low, high) of the copied run go through the film's
      // mask in the same loop.
      const Wide low = std::clamp<Wide>(span.low - outX, insideBegin, insideEnd);
      const Wide high = std::clamp<Wide>(span.high - outX, low, insideEnd);
      if (filmRows) {
        runs_->filmedCopy(in + insideBegin, out + insideBegin, int(insideEnd - insideBegin), op,
                          int(low - insideBegin), int(high - insideBegin), span.mask);
      } else if (insideEnd > insideBegin) {
        runs_->copy(in + insideBegin, out + insideBegin, int(insideEnd - insideBegin), op);
      }
      std::fill(out + insideEnd, out + columns, outside);
      maskedLow = outX + low;
      maskedHigh = outX + high;
    } else {
      GatherRun(src->Row(int(sy)), scratch_.columns.data(), out, columns, op);
    }
    previousRow = sy;
    if (filmRows) filmRows->Apply(Row(y), y, maskedLow, maskedHigh);
  }
  if (filmRows) {
    rest.copiedTop = outY;
    rest.copiedBottom = outY + rows;
  }
}

void Picture::MirrorInPlace(int left, int top, int columns, int rows, bool leftRight, bool upDown,
                            RasterOp op) {
  // Row a takes row b's pixels and b takes a's, each reversed when mirrored
  // left to right; a row paired with itself is reversed on its own.
  const auto swapRows = [&](Pixel* a, Pixel* b) {
    if (a != b) {
      if (leftRight) {
        for (int i = 0; i < columns; ++i) {
          const Pixel t = a[i];
          a[i] = Apply(op, b[columns - 1 - i]);
          b[columns - 1 - i] = Apply(op, t);
        }
      } else {
        for (int i = 0; i < columns; ++i) {
          const Pixel t = a[i];
          a[i] = Apply(op, b[i]);
          b[i] = Apply(op, t);
        }
      }
    } else {
      for (int i = 0, j = columns - 1; i < j; ++i, --j) {
        const Pixel t = a[i];
        a[i] = Apply(op, a[j]);
        a[j] = Apply(op, t);
      }
      if (columns % 2) a[columns / 2] = Apply(op, a[columns / 2]);
    }
  };
  if (upDown) {
    for (int i = 0, j = rows - 1; i <= j; ++i, --j) {
      if (i == j && !leftRight) {
        runs_->copy(Row(top + i) + left, Row(top + i) + left, columns, op);  // the middle row stays
      } else {
        swapRows(Row(top + i) + left, Row(top + j) + left);
      }
    }
  } else {
    for (int y = top; y < top + rows; ++y) swapRows(Row(y) + left, Row(y) + left);
  }
}

void Picture::DrawRectangle(Rect r, ColorRef pen, ColorRef brush, PenMix mix) {
  const Pixel penPixel = PixelOf(pen), brushPixel = PixelOf(brush);
  const Wide l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
  const Wide t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
  if (rr - l < 1 || b - t < 1 || Empty()) return;
  // Inside first, clipped to the picture.
  const Wide il = std::max<Wide>(l + 1, 0), ir = std::min<Wide>(rr - 1, width_);
  const Wide it = std::max<Wide>(t + 1, 0), ib = std::min<Wide>(b - 1, height_);
  for (Wide y = it; y < ib; ++y) {
    Pixel* row = Row(int(y));
    if (mix == PenMix::Mask) {
      for (Wide x = il; x < ir; ++x) row[x] &= brushPixel;
    } else {
      for (Wide x = il; x < ir; ++x) row[x] = brushPixel;
    }
  }
  // Then the outline: rows t and b - 1 across, columns l and rr - 1 between.
  const Wide xl = std::max<Wide>(l, 0), xr = std::min<Wide>(rr, width_);
  for (const Wide y : {t, b - 1}) {
    if (y < 0 || y >= height_) continue;
    Pixel* row = Row(int(y));
    if (mix == PenMix::Mask) {
      for (Wide x = xl; x < xr; ++x) row[x] &= penPixel;
    } else {
      for (Wide x = xl; x < xr; ++x) row[x] = penPixel;
    }
    if (b - 1 == t) break;  // a one-row rectangle has one outline row
  }
  const Wide yt = std::max<Wide>(t + 1, 0), yb = std::min<Wide>(b - 1, height_);
  for (const Wide x : {l, rr - 1}) {
    if (x < 0 || x >= width_) continue;
    for (Wide y = yt; y < yb; ++y) {
      Pixel& p = Row(int(y))[x];
      p = mix == PenMix::Mask ? (p & penPixel) : penPixel;
    }
    if (rr - 1 == l) break;  // a one-column rectangle has one outline column
  }
}

}  // namespace vz
