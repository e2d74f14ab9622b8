// The selection snapshot: a picture of what the lens shows, at the client
// size, composed from the screen shot with the magnification, the inversion,
// the film and the compact-lens crop.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/colour.h"
#include "platform/geometry.h"
#include "platform/picture.h"

namespace vz {

struct SnapshotInputs {
  Size client;       // the lens window's client size
  Point viewOrigin;  // ViewLeft, ViewTop of the last move render
  const Picture* shot = nullptr;
  RasterOp copyMode = RasterOp::SrcCopy;  // NOTSRCCOPY while inverted
  bool filmOn = false;
  ColorRef filmColor = 0;
  bool compactOn = false;
  int compactSize = 0;
  // The build of the pixel loops: the processor's best unless a test names one.
  const PixelRuns* runs = &PixelRuns::Best();
};

// The snapshot's rows one at a time, top row first, each composed into a row
// the caller gives, so that an encoder can take them while they are still in
// the cache. Reads the shot (which must outlive it) and changes nothing else.
class SnapshotRows {
 public:
  explicit SnapshotRows(const SnapshotInputs& in);
  int Width() const { return outW_; }
  int Height() const { return outH_; }
  // Writes the next row's Width() pixels. The row written last must still
  // hold its pixels: a magnified row may be copied from it.
  void Next(Pixel* row);

 private:
  void Compose(Pixel* row, int begin, int end, std::int64_t shotRow,
               const std::vector<std::int32_t>& table) const;

  SnapshotInputs in_;
  int w_ = 0, h_ = 0, outW_ = 0, outH_ = 0;
  int columns_ = 0, blockW_ = 0, blockH_ = 0;
  std::int64_t bottom_ = 0;
  std::vector<std::int32_t> plainColumns_, blockColumns_;
  bool invert_ = false;
  Pixel black_ = 0, outsideShot_ = 0, keep_ = 0;
  int y_ = 0;
  const Pixel* last_ = nullptr;  // the row last written
  // Whether that row has a block part, and the shot row it was read from.
  bool lastInBlock_ = false;
  std::int64_t lastBlockRow_ = 0;
};

// Builds a new picture; reads the shot and changes nothing else.
Picture BuildSnapshot(const SnapshotInputs& in);

}  // namespace vz
