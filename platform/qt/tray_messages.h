// What a click on the notification icon is, told as the mouse messages the
// icon component takes (those of the Windows shell), in their order.
#pragma once

#include <QSystemTrayIcon>
#include <span>

namespace vz::qt {

constexpr int kLeftDown = 0x201, kLeftUp = 0x202, kLeftDouble = 0x203, kRightDown = 0x204, kRightUp = 0x205;

// Qt reports the first press of a double click as a click (Trigger) and the
// second as the double click, so the two together give the shell's down, up,
// double click, up.
std::span<const int> TrayMouseMessages(QSystemTrayIcon::ActivationReason reason);

}  // namespace vz::qt
