#include "export/snapshot.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "lens/view_mapping.h"
#include "platform/vector_clones.h"

namespace vz {

namespace {

// Columns [begin, end) of a row gathered from a shot row through a column
// table (-1: outside the shot), inverted or not, under the film's mask.
VZ_VECTOR_CLONES void ComposeRun(const Pixel* source, const std::int32_t* table, Pixel* row, int begin,
                                 int end, bool invert, Pixel outside, Pixel keep) {
  if (invert) {
    for (int x = begin; x < end; ++x)
      row[x] = table[x] < 0 ? outside : (~source[table[x]] & 0x00FFFFFFu & keep);
  } else {
    for (int x = begin; x < end; ++x) row[x] = table[x] < 0 ? outside : (source[table[x]] & keep);
  }
}

}  // namespace

// The snapshot is composed of these steps, in this order:
//   1. the shot's region under the view origin, one to one, at the client
//      size (beyond the shot reads black);
//   2. that picture stretched onto itself: its whole area into the top-left
//      block of CW * CW / 292 by CH * CH / 173 pixels (integer products,
//      truncating division), as the lens magnifies; pixels outside the block
//      keep step 1's value;
//   3. inverted once when the copy mode inverts;
//   4. the film: a black one-pixel outline around the whole picture and the
//      inside masked with the film colour;
//   5. for the compact lens, the square of its size at the top-left (beyond
//      the picture reads black).
// They are done in one pass: each target pixel is traced back through steps 2
// and 1 to one shot pixel (or black), then steps 3 and 4 apply to it.
Picture BuildSnapshot(const SnapshotInputs& in) {
  const int w = std::max(in.client.width, 0), h = std::max(in.client.height, 0);
  const int outW = in.compactOn ? std::max(in.compactSize, 0) : w;
  const int outH = in.compactOn ? std::max(in.compactSize, 0) : h;
  // Every pixel is written below.
  Picture out = Picture::Unfilled(outW, outH);
  if (out.Empty()) return out;
  const Picture& shot = *in.shot;

  // Step 2's block; wide products give the 32-bit result for every window size.
  const std::int64_t right = std::int64_t(w) * w / kDesignClientWidth;
  const std::int64_t bottom = std::int64_t(h) * h / kDesignClientHeight;
  const bool stretched = right > 0 && bottom > 0;
  const int blockW = stretched ? int(std::min<std::int64_t>(right, w)) : 0;
  const int blockH = stretched ? int(std::min<std::int64_t>(bottom, h)) : 0;

  // Column tables: the shot column each visible column reads, -1 for black.
  const int columns = std::min(outW, w);
  auto shotColumn = [&](std::int64_t c) {
    const std::int64_t x = std::int64_t(in.viewOrigin.x) + c;
    return (x < 0 || x >= shot.Width()) ? -1 : std::int32_t(x);
  };
  std::vector<std::int32_t> plainColumns(static_cast<std::size_t>(columns)),
      blockColumns(plainColumns.size());
  for (int x = 0; x < columns; ++x) {
    plainColumns[std::size_t(x)] = shotColumn(x);
    // (2x + 1) * w / (2 * right) < w: step 2's nearest-neighbour phase.
    blockColumns[std::size_t(x)] =
        x < blockW ? shotColumn((2 * std::int64_t(x) + 1) * w / (2 * right)) : shotColumn(x);
  }

  const bool invert = in.copyMode != RasterOp::SrcCopy;
  const Pixel black = PixelOf(clBlack);
  const Pixel outsideShot = invert ? (~black & 0x00FFFFFFu) : black;
  // The film's mask goes into the same pass (its side columns turn black
  // after); without a film every bit is kept.
  const Pixel keep = in.filmOn ? PixelOf(in.filmColor) : ~Pixel(0);
  // Columns [begin, end) of a row from shot row `sy` through `table`, with
  // the inversion and the film's side columns and mask.
  auto compose = [&](Pixel* row, int begin, int end, std::int64_t sy,
                     const std::vector<std::int32_t>& table) {
    if (sy < 0 || sy >= shot.Height()) {
      std::fill(row + begin, row + end, outsideShot & keep);
    } else {
      ComposeRun(shot.Row(int(sy)), table.data(), row, begin, end, invert, outsideShot & keep, keep);
    }
    if (!in.filmOn) return;
    if (begin == 0 && end > 0) row[0] = black;
    if (w - 1 >= begin && w - 1 < end) row[w - 1] = black;
  };

  // The shot row of the block part of the row above, when that row has one.
  bool aboveInBlock = false;
  std::int64_t previousBlockRow = 0;
  for (int y = 0; y < outH; ++y) {
    Pixel* row = out.Row(y);
    std::fill(row + columns, row + outW, black);  // the crop beyond the picture
    if (y >= h || (in.filmOn && (y == 0 || y == h - 1))) {
      // Beyond the picture, or the film's top and bottom outline.
      std::fill(row, row + columns, black);
      aboveInBlock = false;
      continue;
    }
    const std::int64_t plainRow = std::int64_t(in.viewOrigin.y) + y;
    if (y >= blockH) {
      compose(row, 0, columns, plainRow, plainColumns);
      aboveInBlock = false;
      continue;
    }
    // Inside the block the row is magnified: rows of the block repeat.
    const std::int64_t blockRow =
        std::int64_t(in.viewOrigin.y) + (2 * std::int64_t(y) + 1) * h / (2 * bottom);
    const int blockEnd = std::min(blockW, columns);
    if (aboveInBlock && blockRow == previousBlockRow) {
      std::memcpy(row, out.Row(y - 1), std::size_t(blockEnd) * sizeof(Pixel));
    } else {
      compose(row, 0, blockEnd, blockRow, blockColumns);
      previousBlockRow = blockRow;
      aboveInBlock = true;
    }
    // Right of the block the picture keeps its own row.
    compose(row, blockEnd, columns, plainRow, plainColumns);
  }
  return out;
}

}  // namespace vz
