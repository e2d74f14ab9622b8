/*
 * Covers the primary screen with a window whose pixels follow from their place through
 * BackdropPixel, reads the screen back as a Picture, and writes pictures to bitmap files. The
 * window is painted by its own window procedure, so it redraws only while its thread handles
 * messages, which Pump does for a given time. The constructor pumps once itself, giving the
 * pattern time to reach the screen before a grab.
 */
#include "backdrop.h"

#include <string>
#include <vector>

namespace vz::test {

Backdrop::Backdrop() {
  WNDCLASSA cls{};
  cls.lpfnWndProc = Proc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.lpszClassName = "VizzelTestBackdrop";
  // Registering fails for a second Backdrop in the same process, but the class from the first
  // stays and the window is still created.
  RegisterClassA(&cls);
  hwnd_ = CreateWindowExA(WS_EX_TOOLWINDOW, cls.lpszClassName, "backdrop", WS_POPUP, 0, 0,
                          GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                          cls.hInstance, nullptr);
  // Shown without being activated, so the active window stays as it was.
  ShowWindow(hwnd_, SW_SHOWNA);
  UpdateWindow(hwnd_);
  Pump(300);
}

Backdrop::~Backdrop() { DestroyWindow(hwnd_); }

LRESULT CALLBACK Backdrop::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    std::vector<Pixel> bits(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bits[std::size_t(y) * w + x] = BackdropPixel(x, y);
    BITMAPINFO info{};
    // The negative height marks the rows as top-down, matching the y * w + x order of bits.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, bits.data(), &info, DIB_RGB_COLORS);
    EndPaint(hwnd, &ps);
    return 0;
  }
  // Claims the erase as done, so no background is drawn ahead of the pattern.
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

Picture GrabScreen() {
  Picture shot(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  win32::ScopedGetDC screen(nullptr);
  win32::MemoryDC memory(screen);
  win32::DibSection dib(screen, shot.Width(), shot.Height());
  {
    win32::ScopedSelect select(memory, dib.bitmap);
    BitBlt(memory, 0, 0, shot.Width(), shot.Height(), screen, 0, 0, SRCCOPY);
    // GDI may batch the blit; it must be finished before the bitmap's memory is read directly.
    GdiFlush();
  }
  const auto* bits = reinterpret_cast<const Pixel*>(dib.bits);
  // The mask drops the unused high byte, leaving only colour to compare.
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) shot.Set(x, y, bits[std::size_t(y) * shot.Width() + x] & 0xFFFFFF);
  return shot;
}

void KeepScreenshot(const Picture& picture, const char* name) {
  char folder[MAX_PATH] = ".";
  GetEnvironmentVariableA("SCREENSHOTS", folder, MAX_PATH);
  const std::string path = std::string(folder) + "\\" + name + ".bmp";
  const DWORD rowBytes = DWORD(picture.Width()) * 4, size = rowBytes * DWORD(picture.Height());
  // The pixels start after 14 + 40 = 54 bytes of headers; a 100 x 50 picture has 400-byte rows and
  // a file of 20054 bytes.
  BITMAPFILEHEADER file{0x4D42, 54 + size, 0, 0, 54};
  BITMAPINFOHEADER info{sizeof info, picture.Width(), picture.Height(), 1, 32, BI_RGB, size, 0, 0, 0, 0};
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written;
  WriteFile(h, &file, sizeof file, &written, nullptr);
  WriteFile(h, &info, sizeof info, &written, nullptr);
  // A positive height in the header means bottom-up rows, so the last row goes first.
  for (int y = picture.Height() - 1; y >= 0; --y) WriteFile(h, picture.Row(y), rowBytes, &written, nullptr);
  CloseHandle(h);
}

// Runs at least one round, even for 0 milliseconds, and empties the queue before each sleep.
void Pump(int milliseconds) {
  const DWORD end = GetTickCount() + DWORD(milliseconds);
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  } while (GetTickCount() < end);
}

}  // namespace vz::test
