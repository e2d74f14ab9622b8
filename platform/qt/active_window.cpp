/*
 * Compares the root window's active-window property with the native ids of the program's top-level
 * widgets. The value counts only if a living manager's check window names itself and the manager
 * lists the property as supported. The three root requests go out before the first reply is read,
 * so they share one wait. An empty result means unknown, while false means the active window is
 * not ours.
 */
#include "platform/qt/active_window.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

#include "platform/qt/x11.h"

namespace vz::qt {

std::optional<bool> ActiveWindowQuery::IsOurs() {
  xcb_connection_t* c = x11::Connection();
  if (!c) return std::nullopt;
  // Atom numbers are given out by one X server, so a different connection has them asked for anew.
  if (c != connection_) {
    const auto check = x11::AskAtom(c, "_NET_SUPPORTING_WM_CHECK"),
               supported = x11::AskAtom(c, "_NET_SUPPORTED"), active = x11::AskAtom(c, "_NET_ACTIVE_WINDOW");
    check_ = x11::AtomOf(c, check);
    supported_ = x11::AtomOf(c, supported);
    active_ = x11::AtomOf(c, active);
    connection_ = c;
  }
  const xcb_window_t root = x11::Screen(c)->root;
  const auto checkCookie = x11::AskValues(c, root, check_, XCB_ATOM_WINDOW);
  const auto supportedCookie = x11::AskValues(c, root, supported_, XCB_ATOM_ATOM);
  const auto activeCookie = x11::AskValues(c, root, active_, XCB_ATOM_WINDOW);
  const auto checkWindow = x11::ValuesOf(c, checkCookie);
  const auto features = x11::ValuesOf(c, supportedCookie);
  const auto active = x11::ValuesOf(c, activeCookie);
  if (checkWindow.empty() || active.empty()) return std::nullopt;
  if (std::find(features.begin(), features.end(), active_) == features.end()) return std::nullopt;
  // A manager that has gone leaves its properties on the root window; its
  // check window no longer names itself then.
  const auto alive = x11::ValuesOf(c, x11::AskValues(c, checkWindow[0], check_, XCB_ATOM_WINDOW));
  if (alive.empty() || alive[0] != checkWindow[0]) return std::nullopt;
  // internalWinId is 0 for a widget without a native window, where winId would create one. Without
  // the test for 0, such a widget would match an active window of 0, which means none.
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->internalWinId() && xcb_window_t(w->internalWinId()) == active[0]) return true;
  return false;
}

}  // namespace vz::qt
