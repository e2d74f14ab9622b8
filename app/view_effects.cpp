// View effects: colour inversion, mirroring of the screen shot, and the
// colour films. Most commands end with a one-pixel nudge of the window, whose
// move renders the view again with the new setting.
#include "app/lens_state.h"
#include "app/lens_window.h"

namespace vz {

void LensWindow::Nudge(NudgeDirection direction) {
  const Rect r = BoundsRect();
  const int dx = direction == NudgeDirection::Right ? 1 : 0;
  const int dy = direction == NudgeDirection::Down ? 1 : 0;
  SetBounds(r.left + dx, r.top + dy, r.Width(), r.Height());
}

void LensWindow::ApplyCopyModeToView() {
  Picture& view = View();
  view.copyMode = lensState.viewCopyMode;
  const Rect area = Rect::FromSize(0, 0, viewImage.Width(), viewImage.Height());
  view.CopyFrom(area, view, area);
  viewImage.PictureChanged();
}

void LensWindow::ToggleInvertColors() {
  if (lensState.viewCopyMode == RasterOp::SrcCopy) {
    // The current picture is inverted in place, film included.
    lensState.viewCopyMode = RasterOp::NotSrcCopy;
    ApplyCopyModeToView();
    invertColorsItem->Caption = "元の色にもどす";
  } else {
    lensState.viewCopyMode = RasterOp::SrcCopy;
    ApplyCopyModeToView();
    Nudge(NudgeDirection::Right);
    invertColorsItem->Caption = "色の反転";
  }
}

// The whole shot buffer is drawn onto itself, stretched into the current
// screen size (the control's size) with one direction reversed. The buffer
// keeps the size of the first capture, so after a change of the screen size
// the mirrored shot is squeezed or stretched into the new size.
void LensWindow::MirrorShotLeftRight() {
  const int w = shotImage.Width(), h = shotImage.Height();
  Picture& shot = shotImage.EnsurePicture();
  shot.CopyFrom(Rect{w, 0, 0, h}, shot, Rect{0, 0, shot.Width(), shot.Height()}, RasterOp::SrcCopy);
}

void LensWindow::MirrorShotUpDown() {
  const int w = shotImage.Width(), h = shotImage.Height();
  Picture& shot = shotImage.EnsurePicture();
  shot.CopyFrom(Rect{0, h, w, 0}, shot, Rect{0, 0, shot.Width(), shot.Height()}, RasterOp::SrcCopy);
}

void LensWindow::ToggleMirrorLeftRight() {
  lensState.mirroredLeftRight = !lensState.mirroredLeftRight;
  MirrorShotLeftRight();
  Nudge(NudgeDirection::Right);
}

void LensWindow::ToggleMirrorUpDown() {
  lensState.mirroredUpDown = !lensState.mirroredUpDown;
  MirrorShotUpDown();
  Nudge(NudgeDirection::Down);
}

Picture::Film LensWindow::ViewFilm() {
  // The rectangle runs from the view area's place to its size, so in lens mode
  // (1, 1)-(ClientWidth - 2, ClientHeight - 2); its black outline and the
  // filtered inside go through the mask mix.
  return {Rect{viewImage.Left(), viewImage.Top(), viewImage.Width(), viewImage.Height()}, colors::Black,
          lensState.filmColor};
}

void LensWindow::PaintFilm() {
  const Picture::Film film = ViewFilm();
  View().DrawRectangle(film.rect, film.pen, film.brush, PenMix::Mask);
  viewImage.PictureChanged();
}

void LensWindow::ChooseFilm(ColorRef color) {
  lensState.filmColor = color;
  backgroundPanel.SetColor(color);
  lensState.filmOn = true;
  Nudge(NudgeDirection::Right);
}

void LensWindow::ChooseYellowFilm() { ChooseFilm(colors::Yellow); }
void LensWindow::ChooseAquaFilm() { ChooseFilm(colors::Aqua); }
void LensWindow::ChooseLimeFilm() { ChooseFilm(colors::Lime); }
void LensWindow::ChooseFuchsiaFilm() { ChooseFilm(colors::Fuchsia); }

void LensWindow::RemoveFilm() {
  lensState.filmOn = false;
  backgroundPanel.SetColor(colors::Aqua);
  Nudge(NudgeDirection::Right);
}

}  // namespace vz
