// The conformance suite's backend: the real desktop (Wine in the tests).
#include "backend.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_window.h"

namespace vz::conformance {
namespace {

class Win32Backend : public Backend {
 public:
  WindowSystem& System() override { return desktop_; }
  void LetTimePass(int milliseconds) override {
    ::Sleep(DWORD(milliseconds));
    desktop_.ProcessMessages();
  }
  bool ShapeContains(NativeWindow& window, Point p) override {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(static_cast<Win32Window&>(window).Handle(), region);
    const bool inside = kind == ERROR || PtInRegion(region, p.x, p.y);  // no region: the whole window
    DeleteObject(region);
    return inside;
  }
  bool IsForeground(NativeWindow& window) override {
    return GetForegroundWindow() == static_cast<Win32Window&>(window).Handle();
  }

 private:
  Win32Desktop desktop_{GetModuleHandleA(nullptr)};
};

}  // namespace

std::unique_ptr<Backend> MakeBackend() { return std::make_unique<Win32Backend>(); }

}  // namespace vz::conformance
