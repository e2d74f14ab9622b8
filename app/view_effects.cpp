// View effects: colour inversion, mirroring of the screen shot, and the
// colour films. Most commands end with a one-pixel nudge of the window, whose
// move renders the view again with the new setting.
#include "app/lens_state.h"
#include "app/unit1.h"

namespace vz {

void TForm1::Nudge(NudgeDirection direction) {
  const Rect r = BoundsRect();
  const int dx = direction == NudgeDirection::Right ? 1 : 0;
  const int dy = direction == NudgeDirection::Down ? 1 : 0;
  SetBounds(r.left + dx, r.top + dy, r.Width(), r.Height());
}

void TForm1::RecopyView() {
  Picture& view = View();
  view.copyMode = LensState.ViewCopyMode;
  const Rect area = Rect::FromSize(0, 0, Image2.Width(), Image2.Height());
  view.CopyFrom(area, view, area);
  Image2.PictureChanged();
}

void TForm1::N3Click() {
  if (LensState.ViewCopyMode == RasterOp::SrcCopy) {
    // The current picture is inverted in place, film included.
    LensState.ViewCopyMode = RasterOp::NotSrcCopy;
    RecopyView();
    N3->Caption = "元の色にもどす";
  } else {
    LensState.ViewCopyMode = RasterOp::SrcCopy;
    RecopyView();
    Nudge(NudgeDirection::Right);
    N3->Caption = "色の反転";
  }
}

// The whole shot buffer is drawn onto itself, stretched into the current
// screen size (the control's size) with one direction reversed. The buffer
// keeps the size of the first capture, so after a change of the screen size
// the mirrored shot is squeezed or stretched into the new size.
void TForm1::FlipShotLeftRight() {
  const int w = Image1.Width(), h = Image1.Height();
  Picture& shot = Image1.Canvas();
  shot.CopyFrom(Rect{w, 0, 0, h}, shot, Rect{0, 0, shot.Width(), shot.Height()}, RasterOp::SrcCopy);
}

void TForm1::FlipShotUpDown() {
  const int w = Image1.Width(), h = Image1.Height();
  Picture& shot = Image1.Canvas();
  shot.CopyFrom(Rect{0, h, w, 0}, shot, Rect{0, 0, shot.Width(), shot.Height()}, RasterOp::SrcCopy);
}

void TForm1::N9Click() {
  LensState.MirrorLeftRight = !LensState.MirrorLeftRight;
  FlipShotLeftRight();
  Nudge(NudgeDirection::Right);
}

void TForm1::N12Click() {
  LensState.MirrorUpDown = !LensState.MirrorUpDown;
  FlipShotUpDown();
  Nudge(NudgeDirection::Down);
}

Picture::Film TForm1::ViewFilm() {
  // The rectangle runs from the view area's place to its size, so in lens mode
  // (1, 1)-(ClientWidth - 2, ClientHeight - 2); its black outline and the
  // filtered inside go through the mask mix.
  return {Rect{Image2.Left(), Image2.Top(), Image2.Width(), Image2.Height()}, clBlack, LensState.FilmColor};
}

void TForm1::PaintFilm() {
  const Picture::Film film = ViewFilm();
  View().DrawRectangle(film.rect, film.pen, film.brush, PenMix::Mask);
  Image2.PictureChanged();
}

void TForm1::ChooseFilm(TColor color) {
  LensState.FilmColor = color;
  Panel2.SetColor(color);
  LensState.FilmOn = true;
  Nudge(NudgeDirection::Right);
}

void TForm1::N16Click() { ChooseFilm(clYellow); }
void TForm1::N17Click() { ChooseFilm(clAqua); }
void TForm1::N18Click() { ChooseFilm(clLime); }
void TForm1::N20Click() { ChooseFilm(clFuchsia); }

void TForm1::N19Click() {
  LensState.FilmOn = false;
  Panel2.SetColor(clAqua);
  Nudge(NudgeDirection::Right);
}

}  // namespace vz
