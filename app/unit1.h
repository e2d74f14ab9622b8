// The lens window: its design, the about panel and the lens-mode handlers.
#pragma once

#include "platform/forms.h"
#include "platform/menus.h"
#include "tray/tray_icon.h"

namespace vz {

struct SnapshotInputs;

class TForm1 : public TForm {
 public:
  // `trayIcons` is the program-wide list of notification-area icons.
  TForm1(TApplication& app, TTrayIconList& trayIcons);
  ~TForm1() override;

  // Children, in paint order.
  TPanel Panel2{*this};
  TImage Image2{*this};  // the view
  TImage Image1{*this};  // holds the screen shot; never shown
  TImage Image4{*this};
  TLabel Label1{*this};
  TLabel Label2{*this};
  TLabel Label3{*this};
  TImage Image5{*this};
  TButton Button1{*this};

  // The command menu and its items (owned by the menu).
  TPopupMenu PopupMenu1{Application().System()};
  TMenuItem *N15, *N22, *N23, *N24, *N25, *N26, *N27, *N28, *N29, *N30, *N7;
  TMenuItem *N13, *N16, *N17, *N18, *N20, *N21, *N19, *N3, *N8, *N9, *N12, *N2;
  TMenuItem *N31, *N34, *N10102, *N20202, *N30302, *N2002002, *N2502502, *N3003002;
  TMenuItem *N33, *N10101, *N20201, *N30301, *N2002001, *N2502501, *N3003001, *N35, *N32;
  TMenuItem *Hide1, *N1, *N10, *N4, *N5, *JPEG1, *N11, *N14, *N6, *Exit1;

  // The notification-area icon; its right-button menu is the command menu.
  std::unique_ptr<TTrayIcon> TrayIcon1;

  // Start-up and the about panel.
  void FormCreate();
  void Button1Click();
  void Exit1Click();

  // Magnification by window size.
  void FormResize();
  void LimitTrackSize(TrackSize& limits);
  void N15Click();
  void N23Click();
  void N24Click();
  void N25Click();
  void N26Click();
  void N27Click();
  void N28Click();
  void N29Click();
  void N30Click();

  // Opening handlers and toggles of the command menu.
  void N13Click();
  void N31Click();
  void N34Click();
  void N33Click();
  void N14Click();

  // View effects.
  void N3Click();
  void N9Click();
  void N12Click();
  void N16Click();
  void N17Click();
  void N18Click();
  void N20Click();
  void N19Click();
  void RecopyView();
  void FlipShotLeftRight();
  void FlipShotUpDown();
  void PaintFilm();
  Picture::Film ViewFilm();  // the film over the view as it is placed now

  // Compact lens.
  void ApplySquareLens();
  void ApplyRoundLens();
  void N10102Click();
  void N20202Click();
  void N30302Click();
  void N2002002Click();
  void N2502502Click();
  void N3003002Click();
  void N10101Click();
  void N20201Click();
  void N30301Click();
  void N2002001Click();
  void N2502501Click();
  void N3003001Click();
  void N35Click();

  // Hide, restore and the stay-in-front refresh.
  void Hide1Click();
  void Timer1Timer();
  void TrayIcon1Click();

  // Copy and save.
  void N10Click();
  void N5Click();
  void JPEG1Click();
  SnapshotInputs SelectionInputs();
  SaveDialogState SaveDialog1;
  SaveDialogState SaveDialog2;

  // Screen shot and live view. True when a new shot was taken; a shot the
  // desktop refuses leaves the old one, its size and the lens state as they were.
  bool CaptureScreen();
  void LensMoved(Point clientOrigin);
  void ReseatView();

  const Picture& Shot() const { return Image1.Bitmap(); }
  Picture& View() { return Image2.Canvas(); }

 protected:
  void DoMoved(Point clientOrigin) override { LensMoved(clientOrigin); }
  void DoResize() override { FormResize(); }
  void DoQueryTrackSize(TrackSize& limits) override { LimitTrackSize(limits); }
  bool DoShortCut(const KeyPress& key) override;
  void DoKeyDown(const KeyPress& key) override { FormKeyDown(key); }
  void DoContextMenu(Point screen) override;
  // The lens, hidden where the desktop has no notification area, brought
  // back by the desktop's own means: as "復帰" does.
  void DoRestoreRequested() override;

 private:
  void LoadDesign();
  void BuildPopupMenu();
  void FormKeyDown(const KeyPress& key);
  void ZoomPreset(int height);
  enum class NudgeDirection { Right, Down };
  // Moves the window one pixel; its move notification renders the view.
  void Nudge(NudgeDirection direction);
  void ChooseFilm(TColor color);
  void EnableSizesByHeight(TMenuItem& size200, TMenuItem& size250, TMenuItem& size300);
  // The compact-lens rules that every resize applies last.
  void ApplyCompactResizeRules();
  void ApplyCompactShape(bool round);
  enum class ImageFormat { Bmp, Jpeg };
  void SaveSelection(SaveDialogState& dialog, ImageFormat format);
  void LoadSaveDialogs();
  void LoadTrayIcon(TTrayIconList& trayIcons);
  TTrayIconList& trayIcons_;
  void HideLens();
  void RestoreLens();
  int timer1_ = 0;  // the refresh timer, ticking every second from creation
  void ChooseCompactLens(int size, bool round);
};

// The Hide command's two captions.
constexpr const char* kHideCaption = "画面から隠す(&H)";
constexpr const char* kRestoreCaption = "復帰";
// The caption at actual size.
constexpr const char* kActualSizeCaption = "1 倍";

// The lens window, named before its construction begins.
extern TForm1* Form1;

}  // namespace vz
