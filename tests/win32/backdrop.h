// A full-screen window that shows a known pattern, so that tests know every
// pixel of the screen under the lens.
#pragma once

#include "platform/picture.h"
#include "platform/win32/handles.h"

namespace vz::test {

// The pattern: every pixel of the screen tells its position apart.
inline Pixel BackdropPixel(int x, int y) {
  return Pixel((((x * 7) & 0xFF) << 16) | (((y * 5) & 0xFF) << 8) | ((x + y) & 0xFF));
}

class Backdrop {
 public:
  Backdrop();
  ~Backdrop();
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  HWND hwnd_ = nullptr;
};

// Reads the screen as it is now.
Picture GrabScreen();

// Keeps a screenshot for a reader: a 32-bit BMP under $SCREENSHOTS (or the
// working folder).
void KeepScreenshot(const Picture& picture, const char* name);

// Lets pending messages (paints) run, for about `milliseconds`.
void Pump(int milliseconds = 100);

}  // namespace vz::test
