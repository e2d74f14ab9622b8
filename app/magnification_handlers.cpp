// Magnification by window size: the 3:2 shape, the caption factor, the zoom
// presets, actual size and the size limits.
#include "app/lens_state.h"
#include "app/unit1.h"
#include "lens/magnification.h"

namespace vz {

void TForm1::FormResize() {
  // The width follows the height; a change resizes the window again, and the
  // nested run finishes the steps below for the final size.
  const int width = ShapeWidthForHeight(Height());
  if (width != Width()) SetWidth(width);
  SetCaption(MagnificationCaption(ClientWidth(), ClientHeight(), Application().System().DecimalSeparator()));
  N15->Enabled = Caption() != kActualSizeCaption;
  ApplyCompactResizeRules();
}

void TForm1::LimitTrackSize(TrackSize& limits) {
  const Size screen = Application().System().ScreenSize();
  limits.maxTrack = {1200, 600};
  limits.minTrack = {300, 200};
  limits.maxSize = screen;
}

void TForm1::ZoomPreset(int height) {
  SetHeight(height);
  N15->Enabled = true;
}

void TForm1::N23Click() { ZoomPreset(276); }
void TForm1::N24Click() { ZoomPreset(335); }
void TForm1::N25Click() { ZoomPreset(384); }
void TForm1::N26Click() { ZoomPreset(427); }
void TForm1::N27Click() { ZoomPreset(466); }
void TForm1::N28Click() { ZoomPreset(502); }
void TForm1::N29Click() { ZoomPreset(536); }
void TForm1::N30Click() { ZoomPreset(567); }

void TForm1::N15Click() {
  SetWidth(300);
  SetHeight(200);
  N15->Enabled = false;
}

}  // namespace vz
