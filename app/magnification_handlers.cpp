// Magnification by window size: the 3:2 shape, the caption factor, the zoom
// presets, actual size and the size limits.
#include "app/design.h"
#include "app/lens_state.h"
#include "app/lens_window.h"
#include "lens/magnification.h"

namespace vz {

void LensWindow::ApplySizeRules() {
  // The width follows the height; a change resizes the window again, and the
  // nested run finishes the steps below for the final size.
  const int width = ShapeWidthForHeight(Height());
  if (width != Width()) SetWidth(width);
  SetCaption(MagnificationCaption(ClientWidth(), ClientHeight(), App().System().DecimalSeparator()));
  UpdateCommandStates(CommandEvent::Resized);
  ApplyCompactResizeRules();
}

void LensWindow::LimitTrackSize(TrackSize& limits) {
  const Size screen = App().System().ScreenSize();
  limits.maxTrack = {1200, 600};
  limits.minTrack = {300, 200};
  limits.maxSize = screen;
}

void LensWindow::ZoomToHeight(int height) {
  SetHeight(height);
  UpdateCommandStates(CommandEvent::Zoomed);
}

void LensWindow::ShowActualSize() {
  SetWidth(design::kWindowBounds.Width());
  SetHeight(design::kWindowBounds.Height());
  UpdateCommandStates(CommandEvent::ActualSizeShown);
}

}  // namespace vz
