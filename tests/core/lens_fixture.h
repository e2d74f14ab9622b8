// A lens window started on a simulated desktop, as the program entry starts it.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "app/design.h"
#include "app/lens_state.h"
#include "app/lens_window.h"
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

  // Loads the lens window: creation, first events and FinishStartup.
  LensWindow& Start() {
    PaintPattern(desktop.screen);
    application.SetTitle(design::kApplicationTitle);
    form = std::make_unique<LensWindow>(application, trayIcons);
    return *form;
  }
  // Started and past the about panel.
  LensWindow& StartInLensMode() {
    LensWindow& f = Start();
    f.EnterLensMode();
    return f;
  }
  SimWindow& Window() { return static_cast<SimWindow&>(form->Window()); }
  LensState& State() { return form->lensState; }

  SimDesktop desktop{{1280, 800}};
  Application application{desktop};
  TrayIconRegistry trayIcons{desktop};
  std::unique_ptr<LensWindow> form;
};

}  // namespace vz
