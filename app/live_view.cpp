// The live view: the screen shot taken, the block under the window copied
// from it, and the magnified view rendered for each new place of the window.
#include <memory>
#include <utility>

#include "app/lens_state.h"
#include "app/lens_window.h"
#include "lens/view_mapping.h"
#include "platform/errors.h"

namespace vz {

bool LensWindow::TakeShotAndShow() {
  lensState.shotTaken = true;
  App().ProcessMessages();
  WindowSystem& system = App().System();
  const Size screen = system.ScreenSize();
  // The first capture makes the shot at the screen's size; later ones copy
  // the screen into it again from its top-left corner.
  if (!shotImage.HasPicture()) shotImage.SetPicture(system.NewScreenShot(screen));
  bool taken;
  {
    // Nothing the desktop delivers runs inside the capture, nor inside the
    // box that tells of its failure.
    const std::shared_ptr<void> hold = system.HoldDeliveries();
    taken = CaptureShot(shotImage.EnsurePicture());
  }
  if (taken) shotImage.SetBounds(shotImage.Left(), shotImage.Top(), screen.width, screen.height);
  system.ShowApplicationWindow(true);
  Show();
  if (taken) {
    lensState.shotWidth = shotImage.Width();
    lensState.shotHeight = shotImage.Height();
  }
  if (lensState.lensHidden) hideRestoreItem->Caption = kHideItemCaption;
  return taken;
}

bool LensWindow::CaptureShot(Picture& into) {
  WindowSystem& system = App().System();
  switch (system.CaptureScreen(into)) {
    case WindowSystem::Capture::Taken:
      shotCaptured_ = true;
      captureFailing_ = false;
      return true;
    case WindowSystem::Capture::Nested: return false;
    case WindowSystem::Capture::Failed: break;
  }
  // The lens keeps the shot it had; with none yet, it shows grey rather
  // than a blank that looks like the screen. The box comes once for a run of
  // failures, not at every refresh.
  if (!shotCaptured_) into.Fill(kNoShotGrey);
  if (!std::exchange(captureFailing_, true))
    system.ShowErrorBox(ErrorBoxText(kCannotCaptureScreenText), App().Title());
  return false;
}

void LensWindow::RenderMagnifiedView(Point clientOrigin) {
  if (!lensState.shotTaken) return;
  Picture& view = View();
  view.copyMode = lensState.viewCopyMode;
  const int cw = ClientWidth(), ch = ClientHeight();
  const Point origin = ViewOrigin(clientOrigin, {cw, ch});
  lensState.viewLeft = origin.x;
  lensState.viewTop = origin.y;
  viewImage.SetBounds(viewImage.Left(), viewImage.Top(), cw, ch);
  const Rect to = Rect::FromSize(0, 0, cw, ch), from = Rect::FromSize(origin.x, origin.y, cw, ch);
  // With a film, each row is filmed as it is copied: one pass, as fast as
  // the plain move.
  if (lensState.filmOn)
    view.CopyFrom(to, Shot(), from, view.copyMode, ViewFilm());
  else
    view.CopyFrom(to, Shot(), from);
  viewImage.PictureChanged();
}

void LensWindow::CopyShotUnderWindow() {
  const Rect r = BoundsRect();
  shotImage.SetBounds(-r.left, -r.top, lensState.shotWidth, lensState.shotHeight);
  const int cw = ClientWidth(), ch = ClientHeight();
  const int left = -shotImage.Left();
  const int top = r.Height() - shotImage.Top() - ch;
  viewImage.SetBounds(viewImage.Left(), viewImage.Top(), cw, ch);
  Picture& view = View();
  view.CopyFrom(Rect::FromSize(0, 0, cw, ch), Shot(), Rect::FromSize(left, top, cw, ch));
  viewImage.PictureChanged();
}

}  // namespace vz
