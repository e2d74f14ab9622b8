// Start-up as a user sees it: from the launch of a program to its window
// showing its first picture, read back from the X server.
//   first_view lens|floor [root|window] PROGRAM [ARGS...]
// lens: the lens's about panel on the screen (its colour at the client's
// corners and the middle of its top). The lens takes its first shot and
// makes its view under the panel before it shows, so the panel drawn is the
// program ready. floor: a window painted one plain colour (key_floor's 40,40,200).
// root (default): the pixels read from the screen (an X server that draws
// its windows on its own screen: Xvfb); window: from the window itself
// (XWayland, whose root window has no pixels of the desktop's windows).
// Prints the milliseconds; the program is ended after.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/x11_pixels.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kAboutPanel = 0xFFEECC;  // red 255, green 238, blue 204
constexpr std::uint32_t kFloor = 0x2828C8;       // red 40, green 40, blue 200

std::string NameOf(xcb_connection_t* c, xcb_window_t w, xcb_atom_t utf8, xcb_atom_t netName) {
  Reply<xcb_get_property_reply_t> name(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, netName, utf8, 0, 256), nullptr));
  if (!name || xcb_get_property_value_length(name.get()) == 0)
    name.reset(xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256),
                                      nullptr));
  if (!name) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                     std::size_t(xcb_get_property_value_length(name.get())));
}

xcb_atom_t AtomOf(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
  return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool Wanted(const std::string& name, bool lens) {
  if (!lens) return name == "key floor";
  const std::string tail = " 倍";
  return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

// The window mapped under the root (or, where a window manager frames it,
// inside the frame mapped there: KWin puts a wrapper of its own between
// the two) that is the one wanted. The others are watched for a name given
// after the map.
xcb_window_t Found(xcb_connection_t* c, xcb_window_t mapped, bool lens, xcb_atom_t utf8, xcb_atom_t netName,
                   int depth = 0) {
  if (Wanted(NameOf(c, mapped, utf8, netName), lens)) return mapped;
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, mapped, XCB_CW_EVENT_MASK, &events);
  if (depth == 2) return XCB_NONE;
  Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, mapped), nullptr));
  if (!tree) return XCB_NONE;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
    if (const xcb_window_t w = Found(c, children[i], lens, utf8, netName, depth + 1)) return w;
  return XCB_NONE;
}

// The next event, or none once `ms` milliseconds have passed.
xcb_generic_event_t* NextEvent(xcb_connection_t* c, int ms) {
  if (xcb_generic_event_t* e = xcb_poll_for_event(c)) return e;
  xcb_flush(c);
  pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
  if (poll(&fd, 1, ms) <= 0) return nullptr;
  return xcb_poll_for_event(c);
}

}  // namespace

int main(int argc, char** argv) {
  int first = 2;
  bool fromRoot = true;
  if (argc > 2 && (std::strcmp(argv[2], "root") == 0 || std::strcmp(argv[2], "window") == 0)) {
    fromRoot = std::strcmp(argv[2], "root") == 0;
    first = 3;
  }
  if (argc <= first || (std::strcmp(argv[1], "lens") != 0 && std::strcmp(argv[1], "floor") != 0)) {
    std::fprintf(stderr, "usage: %s lens|floor [root|window] PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const bool lens = std::strcmp(argv[1], "lens") == 0;
  const std::uint32_t colour = lens ? kAboutPanel : kFloor;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no X server\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t utf8 = AtomOf(c, "UTF8_STRING"), netName = AtomOf(c, "_NET_WM_NAME");
  // Every map under the root is heard from before the launch.
  const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &events);
  // (A round trip: the selection is in place once the server answers.)
  Reply<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

  const Clock::time_point t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[first], argv + first);
    _exit(127);
  }
  const auto ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
  const auto end = [&](int code) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    return code;
  };
  xcb_window_t window = XCB_NONE;
  while (window == XCB_NONE) {
    if (xcb_connection_has_error(c)) return end((std::fprintf(stderr, "the X server went away\n"), 1));
    if (ms() > 30000) return end((std::fprintf(stderr, "no window in 30 s\n"), 1));
    Reply<xcb_generic_event_t> event(NextEvent(c, 100));
    if (!event) continue;
    const int type = event->response_type & 0x7f;
    if (type == XCB_MAP_NOTIFY)
      window = Found(c, reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window, lens, utf8, netName);
    if (type == XCB_PROPERTY_NOTIFY) {
      const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event.get());
      if ((change->atom == XCB_ATOM_WM_NAME || change->atom == netName) &&
          Wanted(NameOf(c, change->window, utf8, netName), lens))
        window = change->window;
    }
  }
  Reply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  if (!size) return end((std::fprintf(stderr, "the window went away\n"), 1));
  int x0 = 0, y0 = 0;
  if (fromRoot) {
    Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (at) x0 = at->dst_x, y0 = at->dst_y;
  }
  const xcb_drawable_t source = fromRoot ? root : window;
  const int w = size->width, h = size->height;
  const int points[][2] = {{3, 3}, {w - 4, 3}, {3, h - 4}, {w / 2, 3}};
  // Polled, a fifth of a millisecond apart: the X server serves one client
  // at a time, and the program's own requests must not wait behind these.
  for (;;) {
    bool shown = true;
    for (const auto& p : points) shown = shown && PixelAt(c, source, x0 + p[0], y0 + p[1]) == colour;
    if (shown) break;
    if (ms() > 30000) return end((std::fprintf(stderr, "the window never showed its picture\n"), 1));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  std::printf("%.1f\n", ms());
  return end(0);
}
