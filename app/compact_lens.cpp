// The compact lens: the window cut down to a square or a circle with a strip
// of title bar above it, and the full shape back.
#include "app/lens_state.h"
#include "app/unit1.h"

namespace vz {

void TForm1::ApplyCompactShape(bool round) {
  const int fw = LensState.FrameWidth, fh = LensState.FrameHeight, size = LensState.CompactSize;
  WindowShape shape;
  // The lens area below the frame's top-left, and the title strip over the
  // window's width at start-up.
  shape.parts.push_back({Rect{fw, fh, fw + size, fh + size}, round});
  shape.parts.push_back({Rect{0, 0, LensState.BaseHeight, fh}, false});
  Window().SetShape(shape);
  LensState.FullShapeKept = false;
  LensState.CompactOn = true;
  LensState.CompactRound = round;
}

void TForm1::ApplySquareLens() { ApplyCompactShape(false); }
void TForm1::ApplyRoundLens() { ApplyCompactShape(true); }

void TForm1::ChooseCompactLens(int size, bool round) {
  LensState.CompactSize = size;
  round ? ApplyRoundLens() : ApplySquareLens();
}

void TForm1::N10102Click() { ChooseCompactLens(50, false); }
void TForm1::N20202Click() { ChooseCompactLens(100, false); }
void TForm1::N30302Click() { ChooseCompactLens(150, false); }
void TForm1::N2002002Click() { ChooseCompactLens(200, false); }
void TForm1::N2502502Click() { ChooseCompactLens(250, false); }
void TForm1::N3003002Click() { ChooseCompactLens(300, false); }
void TForm1::N10101Click() { ChooseCompactLens(50, true); }
void TForm1::N20201Click() { ChooseCompactLens(100, true); }
void TForm1::N30301Click() { ChooseCompactLens(150, true); }
void TForm1::N2002001Click() { ChooseCompactLens(200, true); }
void TForm1::N2502501Click() { ChooseCompactLens(250, true); }
void TForm1::N3003001Click() { ChooseCompactLens(300, true); }

void TForm1::N35Click() {
  WindowShape shape;
  shape.parts.push_back({Rect{0, 0, Width(), Height()}, false});
  Window().SetShape(shape);
  LensState.FullShapeKept = true;
  LensState.CompactOn = false;
}

void TForm1::ApplyCompactResizeRules() {
  // The full shape follows every new size; this clears CompactOn.
  if (LensState.FullShapeKept) N35Click();
  if (!LensState.CompactOn) return;
  const int h = Height();
  const bool round = LensState.CompactRound;
  if (h > 282 && h < 332) {
    ChooseCompactLens(250, round);
  } else if (h > 231 && h < 283) {
    ChooseCompactLens(200, round);
  } else if (h < 232 && LensState.CompactSize > 150) {
    ChooseCompactLens(150, round);
  }
}

}  // namespace vz
