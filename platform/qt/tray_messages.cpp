/*
 * Maps a tray activation reason to a fixed run of mouse events, held in static arrays so that the
 * returned span outlives the call.
 */
#include "platform/qt/tray_messages.h"

namespace vz::qt {

std::span<const TrayMouse> TrayMouseEvents(QSystemTrayIcon::ActivationReason reason) {
  static constexpr TrayMouse click[] = {TrayMouse::LeftDown, TrayMouse::LeftUp};
  static constexpr TrayMouse doubleClick[] = {TrayMouse::LeftDouble, TrayMouse::LeftUp};
  static constexpr TrayMouse context[] = {TrayMouse::RightDown, TrayMouse::RightUp};
  switch (reason) {
    case QSystemTrayIcon::Trigger: return click;
    case QSystemTrayIcon::DoubleClick: return doubleClick;
    case QSystemTrayIcon::Context: return context;
    // Other reasons, a middle click among them, give an empty span.
    default: return {};
  }
}

}  // namespace vz::qt
