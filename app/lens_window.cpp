/*
 * Builds the lens window and carries it from start-up through the about panel to lens mode. The
 * constructor makes the menu, controls and dialogs first, then the native window, the tray icon
 * and the refresh timer, and finally runs FinishStartup. That step takes the first shot and
 * measures the frame, filling the lensState fields that the compact shapes and the F1 menu
 * position rely on. The OK button then leads to EnterLensMode, which uncovers the view and enables
 * its commands.
 */
#include "app/lens_window.h"

#include "app/design.h"
#include "app/lens_state.h"
#include "lens/view_mapping.h"

namespace vz {

LensWindow::LensWindow(Application& app, TrayIconRegistry& trayIcons) : Form(app), trayIcons_(trayIcons) {
  BuildCommandMenu();
  CreateControls();
  SetUpSaveDialogs();
  // The window is created (invisible) before the components finish loading;
  // its first size and move events run now.
  CreateNativeWindow({design::kWindowBounds, design::kApplicationTitle});
  // The icon shows itself as loading ends; a failure here ends the program.
  CreateTrayIcon(trayIcons);
  // Ticks do nothing until FinishStartup has set stayInFront and a shot exists, so the timer can
  // start before either.
  refreshTimer_ = app.System().StartTimer(1000, [this] { App().Dispatch([this] { RefreshTimerTicked(); }); });
  // The created event. An exception here is reported and ends FinishStartup only.
  App().Dispatch([this] { FinishStartup(); });
}

// The timer goes first because its callback holds this pointer. The icon is reset by hand because
// members are destroyed only after this body, which would be after ReleaseRouter.
LensWindow::~LensWindow() {
  App().System().StopTimer(refreshTimer_);
  trayIcon.reset();  // leaves the notification area
  trayIcons_.ReleaseRouter();
}

void LensWindow::CreateControls() {
  auto font = [](int height, ColorRef color, bool bold = false, bool italic = false) {
    return FontSpec{design::kFontFace, height, color, bold, italic};
  };
  panel_ = &backgroundPanel;
  Add(backgroundPanel);
  backgroundPanel.placement = Placement::FillClient;
  backgroundPanel.SetBounds(0, 0, kDesignClientWidth, kDesignClientHeight);
  backgroundPanel.SetColor(colors::Aqua);

  Add(viewImage);
  viewImage.placement = Placement::FillClient;
  viewImage.stretch = true;
  viewImage.SetBounds(1, 1, design::kViewPictureSize.width, design::kViewPictureSize.height);
  // The view picture keeps its design size for the whole run.
  viewImage.EnsurePicture();

  Add(shotImage);
  shotImage.Hide();
  shotImage.SetBounds(1, 1, 290, 171);

  Add(aboutProgramIcon);
  aboutProgramIcon.SetBounds(32, 32, 40, 40);
  aboutProgramIcon.SetIcon(IconArt::Program);

  Add(aboutNameLabel);
  aboutNameLabel.SetBounds(96, 32, 0, 0);
  aboutNameLabel.caption = "Vizzel";
  aboutNameLabel.font = font(29, colors::Red);

  Add(aboutVersionLabel);
  aboutVersionLabel.SetBounds(104, 72, 0, 0);
  aboutVersionLabel.caption = design::kVersionText;
  aboutVersionLabel.font = font(16, colors::Maroon, true, true);

  Add(aboutCreditLabel);
  aboutCreditLabel.SetBounds(64, 104, 0, 0);
  aboutCreditLabel.caption = design::kCreditText;
  aboutCreditLabel.font = font(13, colors::Black);

  Add(aboutLensIcon);
  aboutLensIcon.SetBounds(224, 64, 40, 40);
  aboutLensIcon.SetIcon(IconArt::Lens);

  AddButton(aboutOkButton);
  aboutOkButton.SetBounds(112, 128, 50, 25);
  aboutOkButton.caption = "OK";
  aboutOkButton.font = font(13, colors::Red, true);
  aboutOkButton.OnClick = [this] { EnterLensMode(); };
}

void LensWindow::CreateTrayIcon(TrayIconRegistry& trayIcons) {
  trayIcon = std::make_unique<TrayIcon>(trayIcons, *this);
  trayIcon->BeginLoading();
  trayIcon->SetIcon(IconArt::Program);
  trayIcon->SetRightButtonMenu(&commandMenu);
  trayIcon->SetTip(design::kTrayTip);
  trayIcon->SetVisible(true);
  // A click only brings a visible window forward; a hidden lens comes back through the menu's
  // restore item.
  trayIcon->OnClick = [this](TrayIcon&) { TrayIconClicked(); };
  trayIcon->EndLoading();
}

void LensWindow::FinishStartup() {
  backgroundPanel.SetColor(design::kAboutPanelColor);
  viewImage.Hide();
  lensState.stayInFront = true;
  TakeShotAndShow();
  // Measured once and reused as the offset of the compact lens area. With differences of 10 across
  // and 29 down, a size of 100 gives the rectangle from (10, 29) to (110, 129).
  lensState.nonClientHeight = Height() - ClientHeight();
  lensState.nonClientWidth = Width() - ClientWidth();
  lensState.startHeight = Height();
  // Kept in the state as well as on the view, because SelectionInputs hands the state's value to
  // copy and save.
  lensState.viewCopyMode = RasterOp::SrcCopy;
  View().copyMode = lensState.viewCopyMode;
  CopyShotUnderWindow();
  lensState.lensHidden = false;
  const Rect button = Window().ButtonScreenRect();
  App().System().SetCursorPos({button.left + button.Width() / 2, button.top + button.Height() / 2});
}

void LensWindow::EnterLensMode() {
  backgroundPanel.SetColor(colors::Aqua);
  for (Control* c : std::initializer_list<Control*>{&aboutProgramIcon, &aboutLensIcon, &aboutNameLabel,
                                                    &aboutVersionLabel, &aboutCreditLabel, &aboutOkButton}) {
    c->Hide();
  }
  aboutOkButton.SetEnabled(false);
  viewImage.Show();
  // Leaves actualSizeItem as the last event set it; a resize or a zoom decides that one.
  UpdateCommandStates(CommandEvent::LensModeEntered);
}

void LensWindow::ExitProgram() { Close(); }

}  // namespace vz
