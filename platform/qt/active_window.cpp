#include "platform/qt/active_window.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <string_view>

#include "platform/qt/x11.h"

namespace vz::qt {

namespace {

xcb_get_property_cookie_t AskProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type) {
  return xcb_get_property(c, 0, window, property, type, 0, 4096);
}

// The 32-bit values of an answer, empty when the property is not there.
std::vector<std::uint32_t> ValuesOf(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
  x11::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
  if (!reply || reply->format != 32) return {};
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<std::uint32_t>(v, v + xcb_get_property_value_length(reply.get()) / 4);
}

xcb_atom_t AtomOf(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
  x11::Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* c, std::string_view name) {
  return xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.data());
}

}  // namespace

std::optional<bool> ActiveWindowQuery::IsOurs() {
  xcb_connection_t* c = x11::Connection();
  if (!c) return std::nullopt;
  if (c != connection_) {
    const auto check = AskAtom(c, "_NET_SUPPORTING_WM_CHECK"), supported = AskAtom(c, "_NET_SUPPORTED"),
               active = AskAtom(c, "_NET_ACTIVE_WINDOW");
    check_ = AtomOf(c, check);
    supported_ = AtomOf(c, supported);
    active_ = AtomOf(c, active);
    connection_ = c;
  }
  const xcb_window_t root = x11::Screen(c)->root;
  const auto checkCookie = AskProperty(c, root, check_, XCB_ATOM_WINDOW);
  const auto supportedCookie = AskProperty(c, root, supported_, XCB_ATOM_ATOM);
  const auto activeCookie = AskProperty(c, root, active_, XCB_ATOM_WINDOW);
  const auto checkWindow = ValuesOf(c, checkCookie);
  const auto features = ValuesOf(c, supportedCookie);
  const auto active = ValuesOf(c, activeCookie);
  if (checkWindow.empty() || active.empty()) return std::nullopt;
  if (std::find(features.begin(), features.end(), active_) == features.end()) return std::nullopt;
  // A manager that has gone leaves its properties on the root window; its
  // check window no longer names itself then.
  const auto alive = ValuesOf(c, AskProperty(c, checkWindow[0], check_, XCB_ATOM_WINDOW));
  if (alive.empty() || alive[0] != checkWindow[0]) return std::nullopt;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->internalWinId() && xcb_window_t(w->internalWinId()) == active[0]) return true;
  return false;
}

}  // namespace vz::qt
