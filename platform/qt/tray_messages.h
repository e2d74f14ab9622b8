// What a click on the notification icon is, told as the mouse events the
// icon component takes, in their order.
#pragma once

#include <QSystemTrayIcon>
#include <span>

#include "platform/window_system.h"

namespace vz::qt {

// Qt reports the first press of a double click as a click (Trigger) and the
// second as the double click, so the two together give down, up, double
// click, up.
std::span<const TrayMouse> TrayMouseEvents(QSystemTrayIcon::ActivationReason reason);

}  // namespace vz::qt
