// The compact lens: the window cut down to a square or a circle with a strip
// of title bar above it, and the full shape back.
#include <iterator>

#include "app/design.h"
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
  // A window too low for the sizes above takes the largest it holds.
  const auto& fits = design::kCompactFits;
  for (std::size_t i = 1; i < std::size(fits); ++i)
    if (h >= fits[i].offeredAbove && h < fits[i - 1].offeredAbove)
      return ChooseCompactLens(fits[i].size, round);
  if (h < std::end(fits)[-1].offeredAbove && lensState.compactSize > design::kCompactSizeBelowFits)
    ChooseCompactLens(design::kCompactSizeBelowFits, round);
}

}  // namespace vz
