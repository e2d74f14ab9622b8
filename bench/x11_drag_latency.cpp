// The felt speed of a drag by the title bar: the window is taken by its
// title bar, as the mouse would, and moved by a few pixels at a time at 60
// motions a second, each motion followed by reading the window's leading
// edge back from the X server until it shows what it shows settled at that
// place (learnt first, the window placed at each place by the window
// manager at its own request, a move the window manager tells it of).
// Prints the share of motions shown right within a frame (16.7 ms) and the
// median and 90th percentile in ms.
// On an X server that draws its windows on its own screen (Xvfb, with a
// window manager), the pointer is XTEST's and the pixels are the screen's.
// On a Wayland desktop (XWayland), the desktop's own pointer moves the
// window: each step is written as a line ("move X Y", "press", "release")
// to a program that gives it to the desktop (tests/wayland/desktop_keys),
// and the pixels are read from the window itself.
//   x11_drag_latency WINDOW [motions [POINTER_LINES_FILE]]   default 120
//   (2 s at 60 a second)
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

// The pointer: XTEST's, or the desktop's through a program that reads lines.
class Pointer {
 public:
  Pointer(xcb_connection_t* c, xcb_window_t root, std::FILE* lines) : c_(c), root_(root), lines_(lines) {}
  void Move(int x, int y) {
    if (lines_) return Line("move %d %d\n", x, y);
    Fake(XCB_MOTION_NOTIFY, 0, x, y, root_);
  }
  void Press() { lines_ ? Line("press\n") : Fake(XCB_BUTTON_PRESS, 1, 0, 0, XCB_NONE); }
  void Release() { lines_ ? Line("release\n") : Fake(XCB_BUTTON_RELEASE, 1, 0, 0, XCB_NONE); }

 private:
  template <class... A>
  void Line(const char* format, A... a) {
    std::fprintf(lines_, format, a...);
    std::fflush(lines_);
  }
  void Fake(std::uint8_t type, std::uint8_t detail, int x, int y, xcb_window_t root) {
    xcb_test_fake_input(c_, type, detail, XCB_CURRENT_TIME, root, std::int16_t(x), std::int16_t(y), 0);
    xcb_flush(c_);
  }
  xcb_connection_t* c_;
  xcb_window_t root_;
  std::FILE* lines_;
};

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s WINDOW [motions [POINTER_LINES_FILE]]\n", argv[0]);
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
  std::FILE* lines = nullptr;
  if (argc > 3 && !(lines = std::fopen(argv[3], "w"))) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  Pointer pointer(c, root, lines);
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
    for (std::size_t i = 0; i < rows.size(); ++i)
      e[i] = lines ? PixelAt(c, window, 1, rows[i]) : PixelAt(c, root, clientLeft + 1, y0 + rows[i]);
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
  pointer.Move(grabX, grabY);
  Sleep(200);
  pointer.Press();
  Sleep(200);
  // Past the window manager's drag threshold and back: the move has begun.
  pointer.Move(grabX + 20, grabY);
  Sleep(150);
  pointer.Move(grabX, grabY);
  Sleep(150);
  // Slowly to the last place, then back from there in the motions measured.
  for (int k = 1; k <= motions; ++k) {
    pointer.Move(grabX + k * kStep, grabY);
    Sleep(10);
  }
  Sleep(300);
  if (clientX() != x0 + motions * kStep) {
    pointer.Release();
    std::fprintf(stderr, "the window did not follow the title bar (at %d, expected %d)\n", clientX(),
                 x0 + motions * kStep);
    return 1;
  }
  // Back at 60 motions a second: from each motion to the edge as settled,
  // and to the window at its new place as the X server has it (the window
  // manager's part alone; the floor's figure where the pixels are the
  // window's own, which a window that paints one colour never changes).
  std::vector<double> views, places;
  Clock::time_point next = Clock::now();
  for (int k = motions - 1; k >= 0; --k) {
    std::this_thread::sleep_until(next);
    const Clock::time_point t0 = Clock::now();
    next = t0 + std::chrono::microseconds(16667);
    pointer.Move(grabX + k * kStep, grabY);
    const int want = x0 + k * kStep;
    // Each time is when the read that first saw it was sent.
    double view = -1, place = -1;
    const auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
    for (double t = 0; (view < 0 || place < 0) && t <= 500;) {
      if (place < 0 && (t = since(), clientX() == want)) place = t;
      if (view < 0 && (t = since(), edgeAt(want) == settled[std::size_t(k)])) view = t;
    }
    // A motion never shown right counts as 500 ms.
    views.push_back(view < 0 ? 500 : view);
    places.push_back(place < 0 ? 500 : place);
  }
  pointer.Release();
  if (lines) std::fclose(lines);
  xcb_disconnect(c);
  // A window that kept showing what it showed a place before (moved by the
  // server, not yet painted anew) passes only where two places look alike.
  int alike = 0;
  for (int k = 0; k < motions; ++k) alike += settled[std::size_t(k)] == settled[std::size_t(k) + 1];
  const auto report = [&](const char* what, std::vector<double>& times, const char* after) {
    std::sort(times.begin(), times.end());
    const auto q = [&](double p) { return times[std::size_t(p * double(times.size() - 1))]; };
    const auto within = std::count_if(times.begin(), times.end(), [](double t) { return t <= kFrameMs; });
    std::printf("drag motion to the %s: %.1f%% within a frame, median %.2f ms, 90%% %.2f ms (%zu motions%s)\n",
                what, 100.0 * double(within) / double(times.size()), q(0.5), q(0.9), times.size(), after);
  };
  char alikeText[64];
  std::snprintf(alikeText, sizeof alikeText, "; %d places alike their neighbour", alike);
  report("right view", views, alikeText);
  report("new place", places, "");
  return 0;
}
