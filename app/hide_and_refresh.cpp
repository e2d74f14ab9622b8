// Hide, restore and the stay-in-front refresh: the lens shows a screen shot,
// so it takes itself off the screen to take a new one.
#include "app/lens_state.h"
#include "app/unit1.h"

namespace vz {

namespace {
constexpr int kRestoreWaitMs = 100;
constexpr int kRefreshWaitMs = 2000;
}  // namespace

void TForm1::Hide1Click() {
  if (Hide1->Caption == kHideCaption) {
    HideLens();
  } else {
    RestoreLens();
  }
}

void TForm1::HideLens() {
  LensState.LensHidden = true;
  Application().System().ShowApplicationWindow(false);
  Window().HideUntilRestored();
  Hide1->Caption = kRestoreCaption;
  for (TMenuItem* item : {N10, N4, N3, N13, N8, N15, N31, N22}) item->Enabled = false;
}

void TForm1::RestoreLens() {
  WindowSystem& system = Application().System();
  system.Sleep(kRestoreWaitMs);
  // Shows the lens again; the mirrors are not applied here. A shot the
  // desktop refused leaves the view as it was.
  const bool taken = CaptureScreen();
  Hide1->Enabled = true;
  N10->Enabled = true;
  if (taken) ReseatView();
  system.ShowApplicationWindow(false);
  Window().SetForeground();
  Hide1->Caption = kHideCaption;
  LensState.LensHidden = false;
  for (TMenuItem* item : {N10, N4, N3, N13, N8, N31, N22}) item->Enabled = true;
  if (Caption() != kActualSizeCaption) N15->Enabled = true;
  if (taken && LensState.FilmOn) PaintFilm();
}

void TForm1::DoRestoreRequested() {
  if (LensState.LensHidden) RestoreLens();
}

void TForm1::Timer1Timer() {
  if (!(LensState.ScreenCaptured && LensState.StayInFront)) return;
  WindowSystem& system = Application().System();
  if (system.ApplicationActive()) return;
  if (LensState.LensHidden) return;
  // Cleared for the refresh's duration: a tick let in meanwhile returns at once.
  LensState.StayInFront = false;
  system.ShowApplicationWindow(false);
  Window().Hide();
  system.Sleep(kRefreshWaitMs);
  // A shot the desktop refused leaves the lens as it was: the old shot
  // (mirrored as it is), the view and the items; the lens comes back all the same.
  const bool taken = CaptureScreen();
  if (taken) {
    if (LensState.MirrorLeftRight) FlipShotLeftRight();
    if (LensState.MirrorUpDown) FlipShotUpDown();
    ReseatView();
  }
  system.ShowApplicationWindow(false);
  Window().SetForeground();
  if (taken && LensState.FilmOn) PaintFilm();
  LensState.StayInFront = true;
  if (!taken) return;
  Hide1->Caption = kHideCaption;
  N10->Enabled = true;
  N4->Enabled = true;
}

void TForm1::TrayIcon1Click() {
  if (Window().IsVisible()) Window().SetForeground();
}

}  // namespace vz
