// The lens window: its design, the about panel and the lens-mode handlers.
#pragma once

#include "app/lens_state.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "tray/tray_icon.h"

namespace vz {

struct SnapshotInputs;

class LensWindow : public Form {
 public:
  // `trayIcons` is the program-wide list of notification-area icons.
  LensWindow(Application& app, TrayIconRegistry& trayIcons);
  ~LensWindow() override;

  // What the handlers share: the lens's modes, sizes and last shot.
  LensState lensState;

  // Children, in paint order.
  Panel backgroundPanel{*this};
  PictureBox viewImage{*this};
  PictureBox shotImage{*this};  // holds the screen shot; never shown
  PictureBox aboutProgramIcon{*this};
  Label aboutNameLabel{*this};
  Label aboutVersionLabel{*this};
  Label aboutCreditLabel{*this};
  PictureBox aboutLensIcon{*this};
  Button aboutOkButton{*this};

  // The command menu and its items (owned by the menu).
  PopupMenu commandMenu{App().System()};
  MenuItem *actualSizeItem, *zoomMenu, *effectsSeparator;  // the presets' items under zoomMenu
  MenuItem *filmMenu, *yellowFilmItem, *aquaFilmItem, *limeFilmItem, *fuchsiaFilmItem, *filmOffSeparator,
      *filmOffItem, *invertColorsItem, *mirrorMenu, *mirrorLeftRightItem, *mirrorUpDownItem,
      *compactLensSeparator;
  MenuItem *compactLensMenu, *squareLensMenu, *squareLens50Item, *squareLens100Item, *squareLens150Item,
      *squareLens200Item, *squareLens250Item, *squareLens300Item;
  MenuItem *roundLensMenu, *roundLens50Item, *roundLens100Item, *roundLens150Item, *roundLens200Item,
      *roundLens250Item, *roundLens300Item, *fullShapeItem, *hideSeparator;
  MenuItem *hideRestoreItem, *copySaveSeparator, *copySelectionItem, *saveSelectionMenu, *saveBmpItem,
      *saveJpegItem, *stayInFrontSeparator, *stayInFrontItem, *exitSeparator, *exitItem;

  // What changes which commands the menu offers.
  enum class CommandEvent {
    Started,          // the menu built: the about panel's state
    LensModeEntered,  // the about panel dismissed
    Hidden,           // taken off the screen until restored
    Restored,         // back on the screen (its shot taken or refused)
    Refreshed,        // the stay-in-front refresh took a new shot
    Resized,          // a new size, by any means
    Zoomed,           // a zoom preset chosen
    ActualSizeShown,  // back at actual size
    FilmMenuOpening,  // a submenu about to open
    CompactLensMenuOpening,
    SquareLensSizesOpening,
    RoundLensSizesOpening,
  };
  // Sets every command's enabled state the event changes, from the lens
  // state: the one place that does.
  void UpdateCommandStates(CommandEvent event);

  // The notification-area icon; its right-button menu is the command menu.
  std::unique_ptr<TrayIcon> trayIcon;

  // Start-up and the about panel.
  void FinishStartup();
  void EnterLensMode();
  void ExitProgram();

  // Magnification by window size.
  void ApplySizeRules();
  void LimitTrackSize(TrackSize& limits);
  void ShowActualSize();
  void ZoomToHeight(int height);  // a zoom preset

  // Toggles of the command menu.
  void ToggleStayInFront();

  // View effects.
  void ToggleInvertColors();
  void ToggleMirrorLeftRight();
  void ToggleMirrorUpDown();
  void ChooseYellowFilm();
  void ChooseAquaFilm();
  void ChooseLimeFilm();
  void ChooseFuchsiaFilm();
  void RemoveFilm();
  void ApplyCopyModeToView();
  void MirrorShotLeftRight();
  void MirrorShotUpDown();
  void PaintFilm();
  Picture::Film ViewFilm();  // the film over the view as it is placed now

  // Compact lens: a square or round one of a size, and the full shape back.
  void ChooseCompactLens(int size, bool round);
  void RestoreFullShape();

  // Hide, restore and the stay-in-front refresh.
  void HideOrRestore();
  void RefreshTimerTicked();
  void TrayIconClicked();

  // Copy and save.
  void CopySelection();
  void SaveSelectionAsBmp();
  void SaveSelectionAsJpeg();
  SnapshotInputs SelectionInputs();
  SaveDialogState bmpSaveDialog;
  SaveDialogState jpegSaveDialog;

  // Screen shot and live view. True when a new shot was taken; a shot the
  // desktop refuses leaves the old one, its size and the lens state as they were.
  bool TakeShotAndShow();
  void RenderMagnifiedView(Point clientOrigin);
  void CopyShotUnderWindow();

  const Picture& Shot() const { return shotImage.CurrentPicture(); }
  Picture& View() { return viewImage.EnsurePicture(); }

 protected:
  void OnMoved(Point clientOrigin) override { RenderMagnifiedView(clientOrigin); }
  void OnResized() override { ApplySizeRules(); }
  void OnQueryTrackSize(TrackSize& limits) override { LimitTrackSize(limits); }
  bool OnShortcut(const KeyPress& key) override;
  void OnKeyDown(const KeyPress& key) override { HandleKeyDown(key); }
  void OnContextMenu(Point screen) override;
  // The lens, hidden where the desktop has no notification area, brought
  // back by the desktop's own means: as "復帰" does.
  void OnRestoreRequested() override;

 private:
  void CreateControls();
  void BuildCommandMenu();
  void HandleKeyDown(const KeyPress& key);
  enum class NudgeDirection { Right, Down };
  // Moves the window one pixel; its move notification renders the view.
  void Nudge(NudgeDirection direction);
  void ChooseFilm(ColorRef color);
  // The compact-lens rules that every resize applies last.
  void ApplyCompactResizeRules();
  void ApplyCompactShape(bool round);
  enum class ImageFormat { Bmp, Jpeg };
  void SaveSelection(SaveDialogState& dialog, ImageFormat format);
  void SetUpSaveDialogs();
  void CreateTrayIcon(TrayIconRegistry& trayIcons);
  TrayIconRegistry& trayIcons_;
  void HideLens();
  void RestoreLens();
  int refreshTimer_ = 0;  // the refresh timer, ticking every second from creation
  // Captures the screen into the shot: true when taken. A failed capture
  // leaves the shot as it was (grey when none was ever taken) and is told
  // in one box for a run of failures.
  bool CaptureShot(Picture& into);
  static constexpr Pixel kNoShotGrey = 0x00808080;
  bool shotCaptured_ = false;    // a capture has reached the shot
  bool captureFailing_ = false;  // the last capture failed (its box shown)
};

// The Hide command's two captions.
constexpr const char* kHideItemCaption = "画面から隠す(&H)";
constexpr const char* kRestoreItemCaption = "復帰";
}  // namespace vz
