/*
 * Builds the lens window from its design, then turns a screen shot into the magnified view. The
 * constructor makes the menu, controls, window handle, tray icon and timer in that order, and
 * FormCreate then takes the first shot. CaptureScreen fills the picture in Image1; LensMoved and
 * ReseatView copy a client-sized block of it into the picture of Image2, which is stretched over
 * the client area. LensState carries the shot size, copy mode, film and view origin between these
 * handlers, so a capture has to come before a render.
 */
#include "app/unit1.h"

#include "app/design.h"
#include "app/lens_state.h"
#include "lens/view_mapping.h"

namespace vz {

TForm1* Form1 = nullptr;

TForm1::TForm1(TApplication& app, TTrayIconList& trayIcons) : TForm(app), trayIcons_(trayIcons) {
  Form1 = this;
  // The menu items are bare pointers without initial values, so the menu comes before the tray
  // icon that uses it and before CaptureScreen, which reads Hide1.
  BuildPopupMenu();
  LoadDesign();
  LoadSaveDialogs();
  // The window is created (invisible) before the components finish loading;
  // its first size and move events run now.
  CreateHandle({design::kFormBounds, design::kApplicationTitle});
  // The icon shows itself as loading ends; a failure here ends the program.
  LoadTrayIcon(trayIcons);
  timer1_ = app.System().StartTimer(1000, [this] { Application().Dispatch([this] { Timer1Timer(); }); });
  // The created event. An exception here is reported and ends FormCreate only.
  Application().Dispatch([this] { FormCreate(); });
}

TForm1::~TForm1() {
  // The timer's callback holds this window, so it stops before anything it could reach is torn
  // down.
  Application().System().StopTimer(timer1_);
  TrayIcon1.reset();  // leaves the notification area
  trayIcons_.ReleaseCallbackWindow();
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::LoadDesign() {
  auto font = [](int height, TColor color, bool bold = false, bool italic = false) {
    return FontSpec{design::kFontFace, height, color, bold, italic};
  };
  panel_ = &Panel2;
  Add(Panel2);
  Panel2.align = TAlign::Client;
  Panel2.SetBounds(0, 0, 292, 173);
  Panel2.SetColor(clAqua);

  Add(Image2);
  Image2.align = TAlign::Client;
  // Stretching does the magnifying: the control grows with the client area while its picture does
  // not. A 290-pixel-wide picture in a 580-pixel-wide control shows each pixel two wide.
  Image2.stretch = true;
  Image2.SetBounds(1, 1, design::kViewPictureSize.width, design::kViewPictureSize.height);
  // The view picture keeps its design size for the whole run.
  Image2.Canvas();

  Add(Image1);
  Image1.Hide();
  Image1.SetBounds(1, 1, 290, 171);

  Add(Image4);
  Image4.SetBounds(32, 32, 40, 40);
  Image4.SetIcon(IconArt::Program);

  Add(Label1);
  Label1.SetBounds(96, 32, 0, 0);
  Label1.caption = "Vizzel";
  Label1.font = font(29, clRed);

  Add(Label2);
  Label2.SetBounds(104, 72, 0, 0);
  Label2.caption = design::kVersionText;
  Label2.font = font(16, clMaroon, true, true);

  Add(Label3);
  Label3.SetBounds(64, 104, 0, 0);
  Label3.caption = design::kCreditText;
  Label3.font = font(13, clBlack);

  Add(Image5);
  Image5.SetBounds(224, 64, 40, 40);
  Image5.SetIcon(IconArt::Lens);

  AddButton(Button1);
  Button1.SetBounds(112, 128, 50, 25);
  Button1.caption = "OK";
  Button1.font = font(13, clRed, true);
  Button1.OnClick = [this] { Button1Click(); };
}

void TForm1::LoadTrayIcon(TTrayIconList& trayIcons) {
  TrayIcon1 = std::make_unique<TTrayIcon>(trayIcons, *this);
  // Between BeginLoading and Loaded the settings only gather; the icon appears with its picture,
  // menu, tip and click handler already in place.
  TrayIcon1->BeginLoading();
  TrayIcon1->SetIcon(IconArt::Program);
  TrayIcon1->SetRBPopupMenu(&PopupMenu1);
  TrayIcon1->SetTipHelp(design::kTrayTip);
  TrayIcon1->SetVisible(true);
  TrayIcon1->OnClick = [this](TTrayIcon&) { TrayIcon1Click(); };
  TrayIcon1->Loaded();
}

void TForm1::FormCreate() {
  Panel2.SetColor(design::kAboutPanelColor);
  Image2.Hide();
  LensState.StayInFront = true;
  CaptureScreen();
  // Frame sizes are the window less its client area: a 900 x 600 window with an 892 x 573 client
  // gives a width of 8 and a height of 27.
  LensState.FrameHeight = Height() - ClientHeight();
  LensState.FrameWidth = Width() - ClientWidth();
  LensState.BaseHeight = Height();
  LensState.ViewCopyMode = RasterOp::SrcCopy;
  // ReseatView does not load the copy mode itself, as LensMoved does, so the picture must have it
  // first.
  View().copyMode = LensState.ViewCopyMode;
  ReseatView();
  LensState.LensHidden = false;
  const Rect button = Window().ButtonScreenRect();
  Application().System().SetCursorPos({button.left + button.Width() / 2, button.top + button.Height() / 2});
}

void TForm1::Button1Click() {
  Panel2.SetColor(clAqua);
  for (TControl* c :
       std::initializer_list<TControl*>{&Image4, &Image5, &Label1, &Label2, &Label3, &Button1}) {
    c->Hide();
  }
  Button1.SetEnabled(false);
  Image2.Show();
  for (TMenuItem* item : {Hide1, N10, N4, N13, N3, N8, N14, N22, N31}) item->Enabled = true;
}

void TForm1::Exit1Click() { Close(); }

bool TForm1::CaptureScreen() {
  // Set before the waiting messages run and kept even when the capture fails; from here on
  // LensMoved renders.
  LensState.ScreenCaptured = true;
  Application().ProcessMessages();
  WindowSystem& system = Application().System();
  const Size screen = system.ScreenSize();
  // The first capture makes the shot at the screen's size; later ones copy
  // the screen into it again from its top-left corner.
  if (!Image1.HasPicture()) Image1.SetPicture(system.NewScreenShot(screen));
  const bool taken = system.CaptureScreen(Image1.Canvas());
  // Only the control follows the present screen size; the picture keeps the size of the first
  // capture.
  if (taken) Image1.SetBounds(Image1.Left(), Image1.Top(), screen.width, screen.height);
  system.ShowApplicationWindow(true);
  Show();
  if (taken) {
    LensState.ShotWidth = Image1.Width();
    LensState.ShotHeight = Image1.Height();
  }
  if (Hide1->Caption == kRestoreCaption) Hide1->Caption = kHideCaption;
  return taken;
}

void TForm1::LensMoved(Point clientOrigin) {
  // Moves arrive as early as CreateHandle, before there is a shot to copy.
  if (!LensState.ScreenCaptured) return;
  Picture& view = View();
  view.copyMode = LensState.ViewCopyMode;
  const int cw = ClientWidth(), ch = ClientHeight();
  const Point origin = ViewOrigin(clientOrigin, {cw, ch});
  LensState.ViewLeft = origin.x;
  LensState.ViewTop = origin.y;
  // Placed before the copy because ViewFilm takes the film's rectangle from where the view is now.
  Image2.SetBounds(Image2.Left(), Image2.Top(), cw, ch);
  const Rect to = Rect::FromSize(0, 0, cw, ch), from = Rect::FromSize(origin.x, origin.y, cw, ch);
  // With a film, each row is filmed as it is copied: one pass, as fast as
  // the plain move.
  if (LensState.FilmOn)
    view.CopyFrom(to, Shot(), from, view.copyMode, ViewFilm());
  else
    view.CopyFrom(to, Shot(), from);
  Image2.PictureChanged();
}

void TForm1::ReseatView() {
  const Rect r = BoundsRect();
  Image1.SetBounds(-r.left, -r.top, LensState.ShotWidth, LensState.ShotHeight);
  const int cw = ClientWidth(), ch = ClientHeight();
  const int left = -Image1.Left();
  // This works out as the window's bottom edge less the client height. A 300 x 200 window at (260,
  // 180) with a 292 x 173 client puts Image1 at (-260, -180), so the block starts at left 260 and
  // top 200 + 180 - 173 = 207.
  const int top = r.Height() - Image1.Top() - ch;
  Image2.SetBounds(Image2.Left(), Image2.Top(), cw, ch);
  Picture& view = View();
  view.CopyFrom(Rect::FromSize(0, 0, cw, ch), Shot(), Rect::FromSize(left, top, cw, ch));
  Image2.PictureChanged();
}

}  // namespace vz
