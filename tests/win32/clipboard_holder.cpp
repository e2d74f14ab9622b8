// Another program that holds the clipboard for a while, as clipboard managers
// and remote-desktop clients do: opens it with a window of its own, signals
// the named event "VizzelClipboardHeld", waits the milliseconds it was given,
// closes it.
#include <windows.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR args, int) {
  const DWORD hold = DWORD(std::atoi(args));
  HWND hwnd = CreateWindowExA(0, "STATIC", "clipboard holder", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              instance, nullptr);
  if (!OpenClipboard(hwnd)) return 1;
  HANDLE held = CreateEventA(nullptr, TRUE, FALSE, "VizzelClipboardHeld");
  SetEvent(held);
  Sleep(hold);
  CloseClipboard();
  CloseHandle(held);
  DestroyWindow(hwnd);
  return 0;
}
