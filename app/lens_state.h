// The lens state: the record through which the lens window's handlers work
// together. Each lens window holds its own, starting from these values;
// nothing of it is saved.
#pragma once

#include <cstdint>

#include "platform/colour.h"

namespace vz {

struct LensState {
  bool shotTaken = false;    // a screen shot exists; never cleared
  bool lensHidden = false;   // hidden by the Hide command
  bool stayInFront = false;  // the always-in-front refresh is on
  bool mirroredLeftRight = false;
  bool mirroredUpDown = false;
  bool filmOn = false;
  bool fullShapeFollowsResize = false;  // the full window shape follows every resize
  bool compactOn = false;
  bool compactRound = false;
  std::int32_t shotWidth = 0;  // screen size at the last shot
  std::int32_t shotHeight = 0;
  std::int32_t viewTop = 0;  // shot row and column of the last move render
  std::int32_t viewLeft = 0;
  std::int32_t nonClientHeight = 0;  // outer minus client size, measured at start-up
  std::int32_t nonClientWidth = 0;
  std::int32_t startHeight = 0;  // outer height at start-up
  std::int32_t compactSize = 0;
  RasterOp viewCopyMode = RasterOp::SrcCopy;
  ColorRef filmColor = 0;
};

}  // namespace vz
