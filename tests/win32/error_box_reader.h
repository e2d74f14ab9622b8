// Reads the open error box and closes it with OK: started as a thread timer
// before the call that shows the box, it runs inside the box's own loop.
#pragma once

#include <string>

#include "platform/win32/handles.h"

namespace vz::test {

struct ErrorBoxReader {
  static inline std::string text, caption;
  static void Start() {
    text.clear();
    caption.clear();
    SetTimer(nullptr, 0, 200, Read);
  }
  static void CALLBACK Read(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = FindWindowA("#32770", nullptr);
    if (!box) return;  // not open yet: try again at the next tick
    KillTimer(nullptr, id);
    char buffer[256] = {};
    GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);  // the message box's text
    text = buffer;
    GetWindowTextA(box, buffer, sizeof buffer);
    caption = buffer;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
};

}  // namespace vz::test
