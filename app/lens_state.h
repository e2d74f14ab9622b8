// The lens state: one process-wide record through which the lens window's
// handlers work together. Every run starts from these values; nothing of it
// is saved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/colour.h"

namespace vz {

struct TLensState {
  bool ScreenCaptured = false;  // a screen shot exists; never cleared
  bool LensHidden = false;      // hidden by the Hide command
  bool StayInFront = false;     // the always-in-front refresh is on
  bool MirrorLeftRight = false;
  bool MirrorUpDown = false;
  bool FilmOn = false;
  bool FullShapeKept = false;  // the full window shape follows every resize
  bool CompactOn = false;
  bool CompactRound = false;
  std::int32_t ShotWidth = 0;  // screen size at the last shot
  std::int32_t ShotHeight = 0;
  std::int32_t ViewTop = 0;  // shot row and column of the last move render
  std::int32_t ViewLeft = 0;
  std::int32_t FrameHeight = 0;  // outer minus client size, measured at start-up
  std::int32_t FrameWidth = 0;
  std::int32_t BaseHeight = 0;  // outer height at start-up
  std::int32_t CompactSize = 0;
  RasterOp ViewCopyMode = RasterOp::SrcCopy;
  TColor FilmColor = 0;
};

// The record's layout is the same in the 32- and the 64-bit build.
static_assert(offsetof(TLensState, CompactRound) == 8);
static_assert(offsetof(TLensState, ShotWidth) == 12);
static_assert(offsetof(TLensState, CompactSize) == 40);
static_assert(offsetof(TLensState, ViewCopyMode) == 44);
static_assert(offsetof(TLensState, FilmColor) == 48);
static_assert(sizeof(TLensState) == 52);
static_assert(sizeof(RasterOp) == 4);

extern TLensState LensState;

}  // namespace vz
