// The felt speed of a drag on an X server that draws its windows on its own
// screen (Xvfb, with a window manager that moves a window by its title
// bar): the window is taken by its title bar through XTEST, as the mouse
// would, and moved by a few pixels at a time at 60 motions a second, each
// motion followed by reading the window's leading edge back from the X
// server until it shows what it shows settled at that place (learnt first,
// the window placed at each place by the window manager at its own
// request, a move the window manager tells it of). Prints the share of motions shown right within
// a frame (16.7 ms) and the median and 90th percentile in ms.
//   x11_drag_latency WINDOW [motions]      default 120 (2 s at 60 a second)
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/x11_pixels.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kStep = 3;        // pixels a motion
constexpr int kTitleAbove = 8;  // the title bar's middle, above the client

void Fake(xcb_connection_t* c, std::uint8_t type, std::uint8_t detail, int x, int y, xcb_window_t root) {
  xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, std::int16_t(x), std::int16_t(y), 0);
  xcb_flush(c);
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s WINDOW [motions]\n", argv[0]);
    return 2;
  }
  const xcb_window_t window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
  const int motions = argc > 2 ? std::max(2, std::atoi(argv[2])) : 120;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no X server\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // Where the client is on the screen now.
  const auto client = [&] {
    Reply<xcb_translate_coordinates_reply_t> now(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    return now ? std::array<int, 2>{now->dst_x, now->dst_y} : std::array<int, 2>{-1, -1};
  };
  Reply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  const auto [x0, y0] = client();
  if (!size || x0 < 0) {
    std::fprintf(stderr, "no such window\n");
    return 1;
  }
  const int w = size->width, h = size->height;
  const auto clientX = [&] { return client()[0]; };
  // The leading edge going left: the client's leftmost columns but one, at
  // four heights (a 2x view repeats its pixels in pairs; four rows together
  // seldom show the same by chance).
  const std::array<int, 4> rows{h / 5, 2 * h / 5, 3 * h / 5, 4 * h / 5};
  using Edge = std::array<std::uint32_t, 4>;
  const auto edgeAt = [&](int clientLeft) {
    Edge e;
    for (std::size_t i = 0; i < rows.size(); ++i) e[i] = PixelAt(c, root, clientLeft + 1, y0 + rows[i]);
    return e;
  };
  // What the edge shows at each place once the window has settled there,
  // placed by the window manager at the program's request (a move it tells
  // the program of): the right view at that place.
  std::vector<Edge> settled(std::size_t(motions) + 1);
  int dx = 0, dy = 0;  // between the place asked for and the client's: the frame's
  for (int k = motions; k >= 0; --k) {
    const int want = x0 + k * kStep;
    for (int attempt = 0; attempt < 2; ++attempt) {
      const std::uint32_t place[] = {std::uint32_t(want - dx), std::uint32_t(y0 - dy)};
      xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
      xcb_flush(c);
      Sleep(120);
      const std::array<int, 2> now = client();
      if (now[0] == want && now[1] == y0) break;
      dx += now[0] - want, dy += now[1] - y0;
    }
    if (client() != std::array<int, 2>{want, y0}) {
      std::fprintf(stderr, "the window could not be placed at %d (at %d)\n", want, clientX());
      return 1;
    }
    settled[std::size_t(k)] = edgeAt(want);
  }
  // Taken by the title bar where it is now (its first place).
  const int grabX = x0 + w / 2, grabY = y0 - kTitleAbove;
  Fake(c, XCB_MOTION_NOTIFY, 0, grabX, grabY, root);
  Sleep(200);
  Fake(c, XCB_BUTTON_PRESS, 1, 0, 0, XCB_NONE);
  Sleep(200);
  // Past the window manager's drag threshold and back: the move has begun.
  Fake(c, XCB_MOTION_NOTIFY, 0, grabX + 20, grabY, root);
  Sleep(150);
  Fake(c, XCB_MOTION_NOTIFY, 0, grabX, grabY, root);
  Sleep(150);
  // Slowly to the last place, then back from there in the motions measured.
  for (int k = 1; k <= motions; ++k) {
    Fake(c, XCB_MOTION_NOTIFY, 0, grabX + k * kStep, grabY, root);
    Sleep(10);
  }
  Sleep(300);
  if (clientX() != x0 + motions * kStep) {
    Fake(c, XCB_BUTTON_RELEASE, 1, 0, 0, XCB_NONE);
    std::fprintf(stderr, "the window did not follow the title bar (at %d, expected %d)\n", clientX(),
                 x0 + motions * kStep);
    return 1;
  }
  // Back at 60 motions a second: from each motion to the edge as settled.
  std::vector<double> times;
  int withinFrame = 0;
  Clock::time_point next = Clock::now();
  for (int k = motions - 1; k >= 0; --k) {
    std::this_thread::sleep_until(next);
    const Clock::time_point t0 = Clock::now();
    next = t0 + std::chrono::microseconds(16667);
    Fake(c, XCB_MOTION_NOTIFY, 0, grabX + k * kStep, grabY, root);
    double t = 0;
    for (;;) {
      t = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (edgeAt(x0 + k * kStep) == settled[std::size_t(k)] || t > 500) break;
    }
    times.push_back(t);
    if (t <= kFrameMs) ++withinFrame;
  }
  Fake(c, XCB_BUTTON_RELEASE, 1, 0, 0, XCB_NONE);
  xcb_disconnect(c);
  std::sort(times.begin(), times.end());
  const auto q = [&](double p) { return times[std::size_t(p * double(times.size() - 1))]; };
  // A window that kept showing what it showed a place before (moved by the
  // server, not yet painted anew) passes only where two places look alike;
  // a motion never shown right counts as 500 ms.
  int alike = 0;
  for (int k = 0; k < motions; ++k) alike += settled[std::size_t(k)] == settled[std::size_t(k) + 1];
  std::printf("drag motion to the right view: %.1f%% within a frame, median %.2f ms, 90%% %.2f ms (%zu motions; "
              "%d places alike their neighbour)\n",
              100.0 * withinFrame / double(times.size()), q(0.5), q(0.9), times.size(), alike);
  return 0;
}
