// The lens window: its design, the about panel and the lens-mode handlers.
#pragma once

#include "platform/forms.h"

namespace vz {

class TForm1 : public TForm {
 public:
  explicit TForm1(TApplication& app);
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

  // Start-up and the about panel.
  void FormCreate();
  void Button1Click();
  void Exit1Click();

  // Screen shot and live view.
  void CaptureScreen();
  void LensMoved(Point clientOrigin);
  void ReseatView();

  const Picture& Shot() const { return Image1.Bitmap(); }
  Picture& View() { return Image2.Canvas(); }

 protected:
  void DoMoved(Point clientOrigin) override { LensMoved(clientOrigin); }

 private:
  void LoadDesign();
};

// The lens window, named before its construction begins.
extern TForm1* Form1;

}  // namespace vz
