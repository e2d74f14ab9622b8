// The screen shot on a Wayland desktop. There the program runs through
// XWayland, whose root window holds only the X programs' windows: every
// Wayland program's window would come out black. The desktop's screenshot
// portal (org.freedesktop.portal.Screenshot on the session bus) is the one
// way an ordinary program may read the whole screen there; GNOME, KDE and
// the wlroots desktops all offer it.
#pragma once

#include <QDBusContext>
#include <QImage>
#include <QObject>
#include <QStringList>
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

// The picture a portal's answer names: read from the local file and the file
// deleted (some desktops write every shot into the user's pictures folder).
// Pictures up to kMostPictureBytes are read (Qt's own limit is 128 MB; the
// desktop of three 8K screens takes 398 MB). NoImage when the answer names
// no local regular file, or it does not read as a picture.
PortalOutcome TakePicture(const QVariantMap& results, QImage& image);
constexpr int kMostPictureMegabytes = 1024;

// One screenshot request at a time, each with a fresh handle token, its
// Response subscribed before the call is made. The event loop keeps running
// while it waits (the user's input waits until the end). A request not
// answered within the wait is left to the portal, not withdrawn (on GNOME
// that would close the question the user is still reading): its answer,
// when it comes, is not used, but the file it names is deleted.
class PortalScreenshot : public QObject, protected QDBusContext {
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

  // Requests whose answer came too late or not yet.
  const QStringList& Abandoned() const { return abandoned_; }

 private slots:
  void Response(uint code, const QVariantMap& results);
  void LateResponse(uint code, const QVariantMap& results);

 private:
  std::chrono::milliseconds wait_;
  unsigned requests_ = 0;  // for the tokens
  bool busy_ = false;
  QEventLoop* loop_ = nullptr;
  std::optional<uint> code_;
  QVariantMap results_;
  QStringList abandoned_;  // their paths, each still heard
  static constexpr int kMostAbandoned = 32;
};

}  // namespace vz::qt
