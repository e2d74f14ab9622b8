// Another program for the end-to-end tests: a small window far from the lens
// that takes the foreground for a while, as a user switching programs would.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND hwnd = CreateWindowExA(0, "STATIC", "other program", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 1100,
                              650, 160, 100, nullptr, nullptr, instance, nullptr);
  SetForegroundWindow(hwnd);
  const DWORD end = GetTickCount() + 6000;
  while (GetTickCount() < end) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(20);
  }
  return 0;
}
