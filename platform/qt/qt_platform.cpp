#include "platform/qt/qt_platform.h"

#include <QByteArray>
#include <QtGlobal>

namespace vz {

void PrepareQtPlatform() {
  // The lens places, sizes and shapes its own window, which a Wayland
  // client may not: with an X display at hand (XWayland, on a Wayland
  // desktop) it is an X client, even where the session asks Qt programs to
  // be Wayland clients (as a Plasma session may).
  const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
  if ((asked.isEmpty() || asked.startsWith("wayland")) && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"})
    qunsetenv(scaling);
}

}  // namespace vz
