// A lens window started on the real (Wine) desktop over the known backdrop.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "app/design.h"
#include "app/lens_state.h"
#include "app/lens_window.h"
#include "backdrop.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_window.h"

namespace vz::test {

// Members are built top to bottom before SetUp makes the lens, so the backdrop is already there
// for the lens's first shot.
class RealLens : public ::testing::Test {
 protected:
  void SetUp() override {
    application.SetTitle(design::kApplicationTitle);
    form = std::make_unique<LensWindow>(application, trayIcons);
  }
  void TearDown() override {
    form.reset();
  }
  // The cast is unchecked: it holds because the form's window comes from a Win32Desktop.
  Win32Window& Window() { return static_cast<Win32Window&>(form->Window()); }
  HWND Hwnd() { return Window().Handle(); }
  LensState& State() { return form->lensState; }

  Backdrop backdrop;
  Win32Desktop desktop{GetModuleHandleA(nullptr)};
  Application application{desktop};
  TrayIconRegistry trayIcons{desktop};
  // Declared last, so even without TearDown it goes before the application and registry it was
  // given.
  std::unique_ptr<LensWindow> form;
};

}  // namespace vz::test
