#include "platform/qt/x11.h"

#include <bit>
#include <chrono>
#include <thread>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
// Last: its macros (None, Bool, Status) would change the headers above.
#include <X11/Xlib.h>

namespace vz::qt::x11 {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  // A connection the server has dropped is no X11 to work with: nothing is
  // asked of it (Qt ends the program once it sees the loss).
  return c && !xcb_connection_has_error(c) ? c : nullptr;
}

namespace {

// The screen number of the display name Qt connected with (its -display
// option, else DISPLAY).
int ScreenNumber() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (Display* display = x11 ? x11->display() : nullptr) return DefaultScreen(display);
  int number = 0;
  char* host = nullptr;
  int displayNumber = 0;
  if (xcb_parse_display(nullptr, &host, &displayNumber, &number)) std::free(host);
  return number;
}

}  // namespace

const xcb_screen_t* Screen(xcb_connection_t* c) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  const xcb_screen_t* first = screens.data;
  for (int n = ScreenNumber(); n > 0 && screens.rem > 1; --n) xcb_screen_next(&screens);
  return screens.rem > 0 ? screens.data : first;
}

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* c, std::string_view name, bool onlyIfExists) {
  return xcb_intern_atom(c, onlyIfExists, std::uint16_t(name.size()), name.data());
}

xcb_atom_t AtomOf(xcb_connection_t* c, xcb_intern_atom_cookie_t asked) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, asked, nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_atom_t Atom(xcb_connection_t* c, std::string_view name, bool onlyIfExists) {
  return AtomOf(c, AskAtom(c, name, onlyIfExists));
}

xcb_get_property_cookie_t AskValues(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type) {
  return xcb_get_property(c, 0, window, property, type, 0, 4096);
}

std::vector<std::uint32_t> ValuesOf(xcb_connection_t* c, xcb_get_property_cookie_t asked) {
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, asked, nullptr));
  if (!reply || reply->format != 32) return {};
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<std::uint32_t>(v, v + xcb_get_property_value_length(reply.get()) / 4);
}

std::vector<std::uint32_t> Values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type) {
  return ValuesOf(c, AskValues(c, window, property, type));
}

namespace {
// The state the window manager gives a window it keeps (WM_STATE): 0
// withdrawn (also when it keeps the window no more), 1 normal, 3 iconic.
constexpr std::uint32_t kWithdrawnState = 0, kNormalState = 1;
std::uint32_t ManagerState(xcb_connection_t* c, xcb_window_t window) {
  const xcb_atom_t state = Atom(c, "WM_STATE");
  const auto values = Values(c, window, state, state);
  return values.empty() ? kWithdrawnState : values[0];
}
}  // namespace

void MoveWindow(xcb_connection_t* c, xcb_window_t window, int x, int y) {
  const std::uint32_t place[] = {std::uint32_t(x), std::uint32_t(y)};
  xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  xcb_flush(c);
}

void TransientForNothing(xcb_connection_t* c, xcb_window_t window) {
  xcb_delete_property(c, window, XCB_ATOM_WM_TRANSIENT_FOR);
  xcb_flush(c);
}

void MapNormally(xcb_connection_t* c, xcb_window_t window) {
  // WM_HINTS: flags, input, initial state, and six more; bit 1 of the flags
  // says the initial state is given, 1 is the normal state.
  std::vector<std::uint32_t> hints = Values(c, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
  if (hints.size() < 3) return;
  constexpr std::uint32_t kStateHint = 1u << 1;
  hints[0] |= kStateHint;
  hints[2] = kNormalState;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                      std::uint32_t(hints.size()), hints.data());
  xcb_flush(c);
}

bool ShownByManager(xcb_connection_t* c, xcb_window_t window) {
  return ManagerState(c, window) == kNormalState;
}

void WaitUntilWithdrawn(xcb_connection_t* c, xcb_window_t window, int milliseconds) {
  constexpr int kPollMs = 10;
  for (int waited = 0; waited < milliseconds && ManagerState(c, window) != kWithdrawnState; waited += kPollMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
}

void ActivateAsTaskbar(xcb_connection_t* c, xcb_window_t window) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = Atom(c, "_NET_ACTIVE_WINDOW");
  message.data.data32[0] = 2;  // the request comes from a pager or taskbar
  message.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, Screen(c)->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
}

bool ManagerSupports(xcb_connection_t* c, xcb_atom_t feature) {
  const xcb_window_t root = Screen(c)->root;
  const xcb_atom_t checkAtom = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  const auto check = Values(c, root, checkAtom, XCB_ATOM_WINDOW);
  if (check.empty()) return false;
  const auto alive = Values(c, check[0], checkAtom, XCB_ATOM_WINDOW);
  if (alive.empty() || alive[0] != check[0]) return false;
  for (std::uint32_t a : Values(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
    if (a == feature) return true;
  return false;
}

// Whether the root window's pixels arrive as 32-bit words of 0x00RRGGBB in
// the machine's byte order: then a row is copied as it comes.
bool RectOnScreen(xcb_connection_t* c, xcb_window_t window, int& x, int& y, int& width, int& height) {
  const auto placeAsked = xcb_translate_coordinates(c, window, Screen(c)->root, 0, 0);
  const auto sizeAsked = xcb_get_geometry(c, window);
  Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(c, placeAsked, nullptr));
  Reply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(c, sizeAsked, nullptr));
  if (!place || !size) return false;
  x = place->dst_x;
  y = place->dst_y;
  width = size->width;
  height = size->height;
  return true;
}

bool RootIsBgrx(xcb_connection_t* c, const xcb_screen_t* screen) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  constexpr bool littleEndian = std::endian::native == std::endian::little;
  if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian) return false;
  int bitsPerPixel = 0;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == screen->root_depth) bitsPerPixel = f.data->bits_per_pixel;
  if (bitsPerPixel != 32 || (screen->root_depth != 24 && screen->root_depth != 32)) return false;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == screen->root_visual)
        return v.data->red_mask == 0xFF0000u && v.data->green_mask == 0xFF00u && v.data->blue_mask == 0xFFu;
  return false;
}

}  // namespace vz::qt::x11
