// Magnification by window size: the 3:2 shape, the caption factor, the zoom
// presets, actual size and the size limits.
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
  actualSizeItem->Enabled = Caption() != kActualSizeWindowCaption;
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
  actualSizeItem->Enabled = true;
}

void LensWindow::ZoomTo2x() { ZoomToHeight(276); }
void LensWindow::ZoomTo3x() { ZoomToHeight(335); }
void LensWindow::ZoomTo4x() { ZoomToHeight(384); }
void LensWindow::ZoomTo5x() { ZoomToHeight(427); }
void LensWindow::ZoomTo6x() { ZoomToHeight(466); }
void LensWindow::ZoomTo7x() { ZoomToHeight(502); }
void LensWindow::ZoomTo8x() { ZoomToHeight(536); }
void LensWindow::ZoomTo9x() { ZoomToHeight(567); }

void LensWindow::ShowActualSize() {
  SetWidth(300);
  SetHeight(200);
  actualSizeItem->Enabled = false;
}

}  // namespace vz
