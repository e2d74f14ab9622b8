// The selection snapshot: a picture of what the lens shows, at the client
// size, composed from the screen shot with the magnification, the inversion,
// the film and the compact-lens crop.
#pragma once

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
  TColor filmColor = 0;
  bool compactOn = false;
  int compactSize = 0;
};

// Builds a new picture; reads the shot and changes nothing else.
Picture BuildSnapshot(const SnapshotInputs& in);

}  // namespace vz
