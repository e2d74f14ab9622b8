// Shots from a screen cast of the desktop's monitor, through the ScreenCast
// portal, on a desktop whose screenshot portal makes itself seen and heard:
// GNOME's flashes the whole screen white and plays its shutter sound at
// every shot, which the stay-in-front refresh would do every few seconds
// while the user works in another window. The cast is asked for at the
// first shot; the desktop asks the user which screen to share, and offers
// to remember the answer: the permission is asked for until revoked, and
// the token that restores it kept for the next run (restore_token.h). The
// cast stays open for the run, its stream idle between shots (the desktop
// may show meanwhile that the screen is being shared). A cast that ends
// (the user stopped the sharing, the monitor went away) fails the shot that
// finds it ended; the next shot starts a new one.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <memory>

#include "platform/qt/portal_request.h"
#include "platform/qt/restore_token.h"

namespace vz::qt {

class ScreenCastStream;

// Whether shots on this desktop should come from a screen cast (GNOME).
bool ScreenCastTakesShots();

class PortalScreenCast : public QObject {
  Q_OBJECT

 public:
  explicit PortalScreenCast(RestoreToken token = RestoreToken());
  ~PortalScreenCast() override;  // the cast ended
  PortalScreenCast(const PortalScreenCast&) = delete;
  PortalScreenCast& operator=(const PortalScreenCast&) = delete;

  // The screen as it is now: a frame of the cast, and the part of the
  // desktop's layout it shows. Starts the cast when none runs.
  PortalOutcome Take(const QString& parentWindow, QImage& frame, QRect& area);
  // The user refused or cancelled the cast, or the desktop has none to
  // offer: shots come another way now.
  bool Refused() const { return refused_; }

 private slots:
  void SessionClosed();

 private:
  PortalOutcome Start(const QString& parentWindow);
  void Close();

  PortalRequests requests_;
  RestoreToken token_;
  QString session_;
  std::unique_ptr<ScreenCastStream> stream_;
  QRect area_;
  bool closedByDesktop_ = false;
  bool refused_ = false;
};

}  // namespace vz::qt
