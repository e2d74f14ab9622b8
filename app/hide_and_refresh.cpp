// Hide, restore and the stay-in-front refresh: the lens shows a screen shot,
// so it takes itself off the screen to take a new one.
#include "app/lens_state.h"
#include "app/lens_window.h"

namespace vz {

namespace {
constexpr int kRestoreWaitMs = 100;
constexpr int kRefreshWaitMs = 2000;
}  // namespace

void LensWindow::HideOrRestore() {
  if (lensState.lensHidden) {
    RestoreLens();
  } else {
    HideLens();
  }
}

void LensWindow::HideLens() {
  lensState.lensHidden = true;
  App().System().ShowApplicationWindow(false);
  Window().HideUntilRestored();
  hideRestoreItem->Caption = kRestoreItemCaption;
  UpdateCommandStates(CommandEvent::Hidden);
}

void LensWindow::RestoreLens() {
  WindowSystem& system = App().System();
  system.Sleep(kRestoreWaitMs);
  // Shows the lens again; the mirrors are not applied here. A shot the
  // desktop refused leaves the view as it was.
  const bool taken = TakeShotAndShow();
  if (taken) CopyShotUnderWindow();
  system.ShowApplicationWindow(false);
  Window().SetForeground();
  hideRestoreItem->Caption = kHideItemCaption;
  lensState.lensHidden = false;
  UpdateCommandStates(CommandEvent::Restored);
  if (taken && lensState.filmOn) PaintFilm();
}

void LensWindow::OnRestoreRequested() {
  if (lensState.lensHidden) RestoreLens();
}

void LensWindow::ToggleStayInFront() {
  lensState.stayInFront = !lensState.stayInFront;
  stayInFrontItem->Checked = lensState.stayInFront;
}

void LensWindow::RefreshTimerTicked() {
  if (!(lensState.shotTaken && lensState.stayInFront)) return;
  WindowSystem& system = App().System();
  if (system.ApplicationActive()) return;
  if (lensState.lensHidden) return;
  // Cleared for the refresh's duration: a tick let in meanwhile returns at once.
  lensState.stayInFront = false;
  system.ShowApplicationWindow(false);
  Window().Hide();
  system.Sleep(kRefreshWaitMs);
  // A shot the desktop refused leaves the lens as it was: the old shot
  // (mirrored as it is), the view and the items; the lens comes back all the same.
  const bool taken = TakeShotAndShow();
  if (taken) {
    if (lensState.mirroredLeftRight) MirrorShotLeftRight();
    if (lensState.mirroredUpDown) MirrorShotUpDown();
    CopyShotUnderWindow();
  }
  system.ShowApplicationWindow(false);
  Window().SetForeground();
  if (taken && lensState.filmOn) PaintFilm();
  lensState.stayInFront = true;
  if (!taken) return;
  hideRestoreItem->Caption = kHideItemCaption;
  UpdateCommandStates(CommandEvent::Refreshed);
}

void LensWindow::TrayIconClicked() {
  if (Window().IsVisible()) Window().SetForeground();
}

}  // namespace vz
