// The screen shot on a Wayland desktop. There the program runs through
// XWayland, whose root window holds only the X programs' windows: every
// Wayland program's window would come out black. The desktop's screenshot
// portal (org.freedesktop.portal.Screenshot on the session bus) is the one
// way an ordinary program may read the whole screen there; GNOME, KDE and
// the wlroots desktops all offer it.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <optional>

class QEventLoop;

namespace vz::qt {

// Whether the program runs in a Wayland session (WAYLAND_DISPLAY set, or
// XDG_SESSION_TYPE=wayland).
bool InWaylandSession();

enum class PortalOutcome {
  Taken,
  Refused,    // the user or the desktop said no
  Cancelled,  // the user cancelled
  NoAnswer,   // no response within the wait
  NoPortal,   // no session bus, no portal, or a portal without screenshots
  NoImage,    // the answer named no file that reads as a picture
  Busy,       // asked from inside the wait for another request: not asked
};

// One screenshot request at a time, each with a fresh handle token, its
// Response subscribed before the call is made. The event loop keeps running
// while it waits (the user's input waits until the end).
class PortalScreenshot : public QObject {
  Q_OBJECT

 public:
  // How long a request may take: the desktop may ask the user first.
  static constexpr std::chrono::seconds kDefaultWait{30};
  // The wait is VIZZEL_PORTAL_WAIT (seconds) from the environment, where given.
  PortalScreenshot();

  // A shot of the whole desktop, non-interactive, `parentWindow` the
  // portal's name for the asking window ("x11:<hex id>", or empty). The file
  // the portal wrote is read and deleted.
  PortalOutcome Take(const QString& parentWindow, QImage& image);

 private slots:
  void Response(uint code, const QVariantMap& results);

 private:
  std::chrono::milliseconds wait_;
  unsigned requests_ = 0;  // for the tokens
  bool busy_ = false;
  QEventLoop* loop_ = nullptr;
  std::optional<uint> code_;
  QVariantMap results_;
};

}  // namespace vz::qt
