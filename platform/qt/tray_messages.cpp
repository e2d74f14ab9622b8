#include "platform/qt/tray_messages.h"

namespace vz::qt {

std::span<const int> TrayMouseMessages(QSystemTrayIcon::ActivationReason reason) {
  static constexpr int click[] = {kLeftDown, kLeftUp};
  static constexpr int doubleClick[] = {kLeftDouble, kLeftUp};
  static constexpr int context[] = {kRightDown, kRightUp};
  switch (reason) {
    case QSystemTrayIcon::Trigger: return click;
    case QSystemTrayIcon::DoubleClick: return doubleClick;
    case QSystemTrayIcon::Context: return context;
    default: return {};
  }
}

}  // namespace vz::qt
