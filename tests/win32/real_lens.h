// A lens window started on the real (Wine) desktop over the known backdrop.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "app/design.h"
#include "app/lens_state.h"
#include "app/unit1.h"
#include "backdrop.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_window.h"

namespace vz::test {

class RealLens : public ::testing::Test {
 protected:
  void SetUp() override {
    LensState = TLensState{};
    application.SetTitle(design::kApplicationTitle);
    form = std::make_unique<TForm1>(application, trayIcons);
  }
  void TearDown() override {
    form.reset();
    LensState = TLensState{};
  }
  Win32Window& Window() { return static_cast<Win32Window&>(form->Window()); }
  HWND Hwnd() { return Window().Handle(); }

  Backdrop backdrop;
  Win32Desktop desktop{GetModuleHandleA(nullptr)};
  TApplication application{desktop};
  TTrayIconList trayIcons{desktop};
  std::unique_ptr<TForm1> form;
};

}  // namespace vz::test
