#include "platform/qt/active_window.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace vz::qt {

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* c, std::string_view name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(name.size()), name.data()), nullptr), &std::free);
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace

std::optional<bool> ActiveWindowIsOurs() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return std::nullopt;
  xcb_connection_t* c = x11->connection();
  static const xcb_atom_t property = Atom(c, "_NET_ACTIVE_WINDOW");
  if (property == XCB_ATOM_NONE) return std::nullopt;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, screen->root, property, XCB_ATOM_WINDOW, 0, 1), nullptr),
      &std::free);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
  const xcb_window_t active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->internalWinId() && xcb_window_t(w->internalWinId()) == active) return true;
  return false;
}

}  // namespace vz::qt
