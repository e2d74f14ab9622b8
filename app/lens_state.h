// The lens state: one process-wide record through which the lens window's
// handlers work together. Every run starts from these values; nothing of it
// is saved.
#pragma once

#include <cstddef>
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

// The record's layout is the same in the 32- and the 64-bit build.
static_assert(offsetof(LensState, compactRound) == 8);
static_assert(offsetof(LensState, shotWidth) == 12);
static_assert(offsetof(LensState, compactSize) == 40);
static_assert(offsetof(LensState, viewCopyMode) == 44);
static_assert(offsetof(LensState, filmColor) == 48);
static_assert(sizeof(LensState) == 52);
static_assert(sizeof(RasterOp) == 4);

extern LensState lensState;

}  // namespace vz
