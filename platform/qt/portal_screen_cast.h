// Shots from a screen cast of the desktop's monitor, through the ScreenCast
// portal, on a desktop whose screenshot portal makes itself seen and heard:
// GNOME's flashes the whole screen white and plays its shutter sound at
// every shot, which the stay-in-front refresh would do every few seconds
// while the user works in another window. The cast is asked for once, at
// the first shot (the desktop asks the user which screen to share); each
// shot is then its latest frame, taken without a sign. It stays open for the
// run, and the desktop shows meanwhile that the screen is being shared.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <memory>

#include "platform/qt/portal_request.h"

namespace vz::qt {

class ScreenCastStream;

// Whether shots on this desktop should come from a screen cast (GNOME).
bool ScreenCastTakesShots();

class PortalScreenCast {
 public:
  PortalScreenCast();
  ~PortalScreenCast();  // the cast ended
  PortalScreenCast(const PortalScreenCast&) = delete;
  PortalScreenCast& operator=(const PortalScreenCast&) = delete;

  // The screen as it is now: the cast's latest frame, and the part of the
  // desktop's layout it shows. Starts the cast at the first call.
  PortalOutcome Take(const QString& parentWindow, QImage& frame, QRect& area);
  // The cast could not start or has ended: shots come another way now.
  bool Ended() const { return ended_; }

 private:
  PortalOutcome Start(const QString& parentWindow);
  void Close();

  PortalRequests requests_;
  QString session_;
  std::unique_ptr<ScreenCastStream> stream_;
  QRect area_;
  bool ended_ = false;
};

}  // namespace vz::qt
