#include "export/snapshot.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "lens/view_mapping.h"

namespace vz {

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
SnapshotRows::SnapshotRows(const SnapshotInputs& in) : in_(in) {
  w_ = std::max(in.client.width, 0);
  h_ = std::max(in.client.height, 0);
  outW_ = in.compactOn ? std::max(in.compactSize, 0) : w_;
  outH_ = in.compactOn ? std::max(in.compactSize, 0) : h_;
  const Picture& shot = *in.shot;

  // Step 2's block; wide products give the 32-bit result for every window size.
  const std::int64_t right = std::int64_t(w_) * w_ / kDesignClientWidth;
  bottom_ = std::int64_t(h_) * h_ / kDesignClientHeight;
  const bool stretched = right > 0 && bottom_ > 0;
  blockW_ = stretched ? int(std::min<std::int64_t>(right, w_)) : 0;
  blockH_ = stretched ? int(std::min<std::int64_t>(bottom_, h_)) : 0;

  // Column tables: the shot column each visible column reads, -1 for black.
  columns_ = std::min(outW_, w_);
  auto shotColumn = [&](std::int64_t c) {
    const std::int64_t x = std::int64_t(in.viewOrigin.x) + c;
    return (x < 0 || x >= shot.Width()) ? -1 : std::int32_t(x);
  };
  plainColumns_.resize(static_cast<std::size_t>(columns_));
  blockColumns_.resize(plainColumns_.size());
  for (int x = 0; x < columns_; ++x) {
    plainColumns_[std::size_t(x)] = shotColumn(x);
    // (2x + 1) * w / (2 * right) < w: step 2's nearest-neighbour phase.
    blockColumns_[std::size_t(x)] =
        x < blockW_ ? shotColumn((2 * std::int64_t(x) + 1) * w_ / (2 * right)) : shotColumn(x);
  }

  invert_ = in.copyMode != RasterOp::SrcCopy;
  black_ = PixelOf(colors::Black);
  outsideShot_ = invert_ ? (~black_ & 0x00FFFFFFu) : black_;
  // The film's mask goes into the same pass (its side columns turn black
  // after); without a film every bit is kept.
  keep_ = in.filmOn ? PixelOf(in.filmColor) : ~Pixel(0);
}

// Columns [begin, end) of a row from shot row `shotRow` through `table`, with
// the inversion and the film's side columns and mask.
void SnapshotRows::Compose(Pixel* row, int begin, int end, std::int64_t shotRow,
                           const std::vector<std::int32_t>& table) const {
  const Picture& shot = *in_.shot;
  if (shotRow < 0 || shotRow >= shot.Height()) {
    std::fill(row + begin, row + end, outsideShot_ & keep_);
  } else {
    in_.runs->compose(shot.Row(int(shotRow)), table.data(), row, begin, end, invert_, outsideShot_ & keep_,
                      keep_);
  }
  if (!in_.filmOn) return;
  if (begin == 0 && end > 0) row[0] = black_;
  if (w_ - 1 >= begin && w_ - 1 < end) row[w_ - 1] = black_;
}

void SnapshotRows::Next(Pixel* row) {
  if (y_ >= outH_) return;
  const int y = y_++;
  const Pixel* above = last_;
  last_ = row;
  std::fill(row + columns_, row + outW_, black_);  // the crop beyond the picture
  if (y >= h_ || (in_.filmOn && (y == 0 || y == h_ - 1))) {
    // Beyond the picture, or the film's top and bottom outline.
    std::fill(row, row + columns_, black_);
    lastInBlock_ = false;
    return;
  }
  const std::int64_t plainRow = std::int64_t(in_.viewOrigin.y) + y;
  if (y >= blockH_) {
    Compose(row, 0, columns_, plainRow, plainColumns_);
    lastInBlock_ = false;
    return;
  }
  // Inside the block the row is magnified: rows of the block repeat.
  const std::int64_t blockRow =
      std::int64_t(in_.viewOrigin.y) + (2 * std::int64_t(y) + 1) * h_ / (2 * bottom_);
  const int blockEnd = std::min(blockW_, columns_);
  if (lastInBlock_ && blockRow == lastBlockRow_) {
    if (row != above) std::memcpy(row, above, std::size_t(blockEnd) * sizeof(Pixel));
  } else {
    Compose(row, 0, blockEnd, blockRow, blockColumns_);
    lastBlockRow_ = blockRow;
    lastInBlock_ = true;
  }
  // Right of the block the picture keeps its own row.
  Compose(row, blockEnd, columns_, plainRow, plainColumns_);
}

Picture BuildSnapshot(const SnapshotInputs& in) {
  SnapshotRows rows(in);
  // Every pixel is written below.
  Picture out = Picture::Unfilled(rows.Width(), rows.Height());
  for (int y = 0; y < out.Height(); ++y) rows.Next(out.Row(y));
  return out;
}

}  // namespace vz
