// The felt speed of the real program: how long from an arrow key to the
// moved view on the screen. Finds the lens window, presses Right and Left in
// turn (SendInput, as the keyboard would), and polls one screen pixel inside
// the view until it changes. Prints the median and the spread in ms.
//   key_latency.exe [presses]      default 200
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

void Press(WORD key) {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::atoi(argv[1]) : 200;
  HWND lens = FindWindowA("TForm1", nullptr);  // the lens window's class, kept for other programs
  if (!lens) {
    std::fprintf(stderr, "no lens window\n");
    return 1;
  }
  SetForegroundWindow(lens);
  Sleep(300);
  // The view's final pixel at a point, in each of the two places the presses
  // alternate between, read once everything has settled: a press counts as
  // shown when the screen has that pixel (the window system's own move of the
  // old content is not yet the moved view).
  HDC screen = GetDC(nullptr);
  POINT at{};
  COLORREF finalRight = 0, finalLeft = 0;
  for (int x = 120; x < 300 && finalRight == finalLeft; x += 7) {
    at = {x, 120};
    ClientToScreen(lens, &at);  // a point fixed on the screen from here on
    Press(VK_RIGHT);
    Sleep(400);
    finalRight = GetPixel(screen, at.x, at.y);
    Press(VK_LEFT);
    Sleep(400);
    finalLeft = GetPixel(screen, at.x, at.y);
  }
  std::vector<double> times;
  int missed = 0;
  for (int i = 0; i < presses; ++i) {
    const COLORREF wanted = i % 2 ? finalLeft : finalRight;
    const double t0 = Now();
    Press(i % 2 ? VK_LEFT : VK_RIGHT);
    double t = 0;
    for (;;) {
      t = Now() - t0;
      if (GetPixel(screen, at.x, at.y) == wanted) break;
      if (t > 1000) {
        ++missed;
        break;
      }
    }
    if (t <= 1000) times.push_back(t);
    Sleep(30);
  }
  ReleaseDC(nullptr, screen);
  if (times.empty()) {
    std::fprintf(stderr, "the view never changed\n");
    return 1;
  }
  std::sort(times.begin(), times.end());
  auto at_ = [&](double q) { return times[std::size_t(q * double(times.size() - 1))]; };
  std::printf("arrow key to moved view: median %.1f ms (10%% %.1f, 90%% %.1f; %zu presses, %d unseen)\n",
              at_(0.5), at_(0.1), at_(0.9), times.size(), missed);
  return 0;
}
