// A lens window started on a simulated desktop, as the program entry starts it.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "app/design.h"
#include "app/lens_state.h"
#include "app/unit1.h"
#include "platform/sim/sim_desktop.h"

namespace vz {

// Paints a screen whose every pixel tells its position apart.
inline Pixel ScreenPixel(int x, int y) {
  return Pixel(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x + y) & 0xFF));
}

inline void PaintPattern(Picture& screen) {
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) screen.Set(x, y, ScreenPixel(x, y));
}

class LensTest : public ::testing::Test {
 protected:
  explicit LensTest(FrameInsets frame = kDesignFrame) { desktop.frame = frame; }
  void SetUp() override { LensState = TLensState{}; }
  void TearDown() override { LensState = TLensState{}; }

  // Loads the lens window: creation, first events and FormCreate.
  TForm1& Start() {
    PaintPattern(desktop.screen);
    application.SetTitle(design::kApplicationTitle);
    form = std::make_unique<TForm1>(application, trayIcons);
    return *form;
  }
  // Started and past the about panel.
  TForm1& StartInLensMode() {
    TForm1& f = Start();
    f.Button1Click();
    return f;
  }
  SimWindow& Window() { return static_cast<SimWindow&>(form->Window()); }

  SimDesktop desktop{{1280, 800}};
  TApplication application{desktop};
  TTrayIconList trayIcons{desktop};
  std::unique_ptr<TForm1> form;
};

}  // namespace vz
