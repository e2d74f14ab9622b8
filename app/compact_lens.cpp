// The compact lens: the window cut down to a square or a circle with a strip
// of title bar above it, and the full shape back.
#include "app/lens_state.h"
#include "app/lens_window.h"

namespace vz {

void LensWindow::ApplyCompactShape(bool round) {
  const int fw = lensState.nonClientWidth, fh = lensState.nonClientHeight, size = lensState.compactSize;
  WindowShape shape;
  // The lens area below the frame's top-left, and the title strip, as wide
  // as the window was high at start-up.
  shape.parts.push_back({Rect{fw, fh, fw + size, fh + size}, round});
  shape.parts.push_back({Rect{0, 0, lensState.startHeight, fh}, false});
  Window().SetShape(shape);
  lensState.fullShapeFollowsResize = false;
  lensState.compactOn = true;
  lensState.compactRound = round;
}

void LensWindow::ChooseCompactLens(int size, bool round) {
  lensState.compactSize = size;
  ApplyCompactShape(round);
}

void LensWindow::RestoreFullShape() {
  WindowShape shape;
  shape.parts.push_back({Rect{0, 0, Width(), Height()}, false});
  Window().SetShape(shape);
  lensState.fullShapeFollowsResize = true;
  lensState.compactOn = false;
}

void LensWindow::ApplyCompactResizeRules() {
  // The full shape follows every new size; this clears CompactOn.
  if (lensState.fullShapeFollowsResize) RestoreFullShape();
  if (!lensState.compactOn) return;
  const int h = Height();
  const bool round = lensState.compactRound;
  if (h > 282 && h < 332) {
    ChooseCompactLens(250, round);
  } else if (h > 231 && h < 283) {
    ChooseCompactLens(200, round);
  } else if (h < 232 && lensState.compactSize > 150) {
    ChooseCompactLens(150, round);
  }
}

}  // namespace vz
