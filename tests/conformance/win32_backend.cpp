// The conformance suite's backend: the real desktop (Wine in the tests).
#include <cctype>
#include <cstring>
#include <thread>

#include "backend.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_window.h"

namespace vz::conformance {
namespace {

// Whether the thread shows a menu or a modal box, which the keys are meant for.
bool ModalShown(DWORD thread) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(thread, &info)) return false;
  if (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) return true;
  char window_class[16] = {};
  return info.hwndActive && GetClassNameA(info.hwndActive, window_class, sizeof window_class) &&
         std::strcmp(window_class, "#32770") == 0;
}
void WaitForModal(DWORD thread) {
  constexpr int kPollMs = 10, kLongestWaitMs = 5000;
  for (int waited = 0; waited < kLongestWaitMs && !ModalShown(thread); waited += kPollMs) ::Sleep(kPollMs);
}

class Win32Backend : public Backend {
 public:
  ~Win32Backend() override {
    if (typist_.joinable()) typist_.join();
  }
  WindowSystem& System() override { return desktop_; }
  void TypeIntoNextModal(const std::string& keys) override {
    if (typist_.joinable()) typist_.join();
    // Real key presses from another thread, as the keyboard gives them to
    // whatever has the focus, once the menu or box is up.
    const DWORD ui_thread = GetCurrentThreadId();
    typist_ = std::thread([keys, ui_thread] {
      WaitForModal(ui_thread);
      for (char k : keys) {
        INPUT press[2] = {};
        press[0].type = INPUT_KEYBOARD;
        press[0].ki.wVk = k == '\r' ? VK_RETURN : k == '\x1b' ? VK_ESCAPE : WORD(std::toupper(k));
        press[1] = press[0];
        press[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, press, sizeof(INPUT));
        ::Sleep(150);
      }
    });
  }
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
  std::thread typist_;
};

}  // namespace

std::unique_ptr<Backend> MakeBackend() { return std::make_unique<Win32Backend>(); }

}  // namespace vz::conformance
