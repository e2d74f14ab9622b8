// The felt speed of a window on an X server: how long from an arrow key
// (sent through XTEST, as the keyboard would) to the moved window's own
// pixels, read back from the X server. Presses Right and Left in turn and
// polls one pixel of the window until it shows what it shows once that
// press has settled. Prints the median and the spread in ms.
//   x11_key_latency WINDOW [presses] [root|window]   defaults: 200, root
// root: the pixel is read from the screen at a point fixed from the start
// (an X server that draws its windows on its own screen: Xvfb); window: from
// the window itself, at a point of its own (XWayland, whose root window has
// no pixels of the desktop's windows).
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "bench/x11_pixels.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr xcb_keysym_t kRight = 0xff53, kLeft = 0xff51;

xcb_keycode_t KeyCode(xcb_connection_t* c, xcb_keysym_t sym) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
  Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
      c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), std::uint8_t(count)), nullptr));
  if (!map) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  for (int k = 0; k < count; ++k)
    if (syms[k * map->keysyms_per_keycode] == sym) return xcb_keycode_t(first + k);
  return 0;
}

void Press(xcb_connection_t* c, xcb_keycode_t key) {
  xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(c);
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s WINDOW [presses] [root|window]\n", argv[0]);
    return 2;
  }
  const xcb_window_t window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
  const int presses = argc > 2 ? std::atoi(argv[2]) : 200;
  const bool fromRoot = argc <= 3 || std::strcmp(argv[3], "window") != 0;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no X server\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_keycode_t right = KeyCode(c, kRight), left = KeyCode(c, kLeft);
  // The pixel's place: a point of the window's client area, fixed on the
  // screen from here on (root) or in the window (window).
  const auto placeOf = [&](int x, int y, int& px, int& py) {
    if (!fromRoot) {
      px = x, py = y;
      return true;
    }
    Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root, std::int16_t(x), std::int16_t(y)), nullptr));
    if (!at) return false;
    px = at->dst_x, py = at->dst_y;
    return true;
  };
  const xcb_drawable_t source = fromRoot ? root : window;
  // The pixel at that place in each of the two places the presses alternate
  // between, read once everything has settled: a press counts as shown when
  // the server has that pixel (the server's own move of the old content is
  // not yet the moved view).
  int px = 0, py = 0;
  std::uint32_t finalRight = 0, finalLeft = 0;
  for (int x = 120; x < 280 && finalRight == finalLeft; x += 7) {
    if (!placeOf(x, 100, px, py)) {
      std::fprintf(stderr, "no such window\n");
      return 1;
    }
    Press(c, right);
    Sleep(400);
    finalRight = PixelAt(c, source, px, py);
    Press(c, left);
    Sleep(400);
    finalLeft = PixelAt(c, source, px, py);
  }
  if (finalRight == finalLeft) {
    std::fprintf(stderr, "the window never changed on a key\n");
    return 1;
  }
  std::vector<double> times;
  int missed = 0;
  for (int i = 0; i < presses; ++i) {
    const std::uint32_t wanted = i % 2 ? finalLeft : finalRight;
    const Clock::time_point t0 = Clock::now();
    Press(c, i % 2 ? left : right);
    double t = 0;
    for (;;) {
      t = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (PixelAt(c, source, px, py) == wanted) break;
      if (t > 1000) {
        ++missed;
        break;
      }
    }
    if (t <= 1000) times.push_back(t);
    Sleep(30);
  }
  xcb_disconnect(c);
  if (times.empty()) {
    std::fprintf(stderr, "the window never showed a press\n");
    return 1;
  }
  std::sort(times.begin(), times.end());
  const auto at = [&](double q) { return times[std::size_t(q * double(times.size() - 1))]; };
  std::printf("arrow key to moved window: median %.2f ms (10%% %.2f, 90%% %.2f; %zu presses, %d unseen)\n",
              at(0.5), at(0.1), at(0.9), times.size(), missed);
  return 0;
}
