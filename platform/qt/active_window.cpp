#include "platform/qt/active_window.h"

#include <QApplication>
#include <QWidget>

#include "platform/qt/x11.h"

namespace vz::qt {

std::optional<bool> ActiveWindowIsOurs() {
  xcb_connection_t* c = x11::Connection();
  if (!c) return std::nullopt;
  const xcb_atom_t property = x11::Atom(c, "_NET_ACTIVE_WINDOW");
  if (!x11::ManagerSupports(c, property)) return std::nullopt;
  const auto active = x11::Values(c, x11::Screen(c)->root, property, XCB_ATOM_WINDOW);
  if (active.empty()) return std::nullopt;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->internalWinId() && xcb_window_t(w->internalWinId()) == active[0]) return true;
  return false;
}

}  // namespace vz::qt
