#include "platform/qt/frame_extents.h"

#include <QThread>
#include <QWidget>
#include <chrono>

#include "platform/qt/x11.h"

namespace vz::qt {

using x11::Atom;
using x11::Values;

QMargins RequestFrameExtents(Qt::WindowFlags flags) {
  xcb_connection_t* c = x11::Connection();
  if (!c) return {};
  const xcb_screen_t* screen = x11::Screen(c);
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  if (!x11::ManagerSupports(c, request)) return {};
  QWidget probe(nullptr, flags);
  const auto w = xcb_window_t(probe.winId());  // native, with the flags' hints, not mapped

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = w;
  message.type = request;
  xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  // The manager sets the property on the window; it usually takes a few
  // milliseconds. The property is read directly, so Qt's event queue is
  // left alone.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  for (;;) {
    const auto v = Values(c, w, extents, XCB_ATOM_CARDINAL);
    if (v.size() == 4) return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    if (std::chrono::steady_clock::now() >= end) return {};
    QThread::msleep(2);
  }
}

}  // namespace vz::qt
