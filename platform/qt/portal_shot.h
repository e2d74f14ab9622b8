// The screen shot on a Wayland desktop. There the program runs through
// XWayland, whose root window holds only the X programs' windows: every
// Wayland program's window would come out black. The desktop's screenshot
// portal (org.freedesktop.portal.Screenshot on the session bus) is the one
// way an ordinary program may read the whole screen at a moment there;
// GNOME, KDE and the wlroots desktops all offer it.
#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

#include "platform/qt/portal_request.h"

namespace vz::qt {

// Whether the program runs in a Wayland session (WAYLAND_DISPLAY set, or
// XDG_SESSION_TYPE=wayland).
bool InWaylandSession();

// The picture a portal's answer names: read from the local file and the file
// deleted (some desktops write every shot into the user's pictures folder).
// Pictures up to kMostPictureMegabytes are read (Qt's own limit is 128 MB;
// the desktop of three 8K screens takes 398 MB). NoImage when the answer
// names no local regular file, or it does not read as a picture.
PortalOutcome TakePicture(const QVariantMap& results, QImage& image);
constexpr int kMostPictureMegabytes = 1024;

// One screenshot request at a time.
class PortalScreenshot {
 public:
  // A shot of the whole desktop, non-interactive, `parentWindow` the
  // portal's name for the asking window ("x11:<hex id>", or empty). The file
  // the portal wrote is read and deleted.
  PortalOutcome Take(const QString& parentWindow, QImage& image);
  const QStringList& Abandoned() const { return requests_.Abandoned(); }

 private:
  PortalRequests requests_;
};

}  // namespace vz::qt
