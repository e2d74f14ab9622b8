// The screen shot on KDE Plasma: KWin's own screenshot service
// (org.kde.KWin.ScreenShot2), which hands the pixels of the whole desktop
// through a pipe, without the pointer, writing no file and asking nothing.
// KWin serves it to the programs whose desktop entry names the interface
// (X-KDE-DBUS-Restricted-Interfaces, as the installed entry does); to
// others it says no, and the shots then come through the screenshot portal
// (a file in the Pictures folder, the pointer drawn in).
#pragma once

#include <QImage>

#include "platform/qt/portal_request.h"

namespace vz::qt {

// Whether KWin's screenshot service should be asked on this desktop (KDE).
bool KWinTakesShots();

class KWinScreenshot {
 public:
  // The whole desktop as it is now: Taken, or Refused (not allowed to this
  // program), NoPortal (no such service) or NoImage (nothing readable came).
  PortalOutcome Take(QImage& image);
  // KWin said no or has no such service: shots come another way now.
  bool Unavailable() const { return unavailable_; }

 private:
  bool unavailable_ = false;
  // The pixels as they come, kept between shots: fresh memory is the
  // dearest part of a shot (a page fault for every 4 KiB).
  QImage pixels_;
};

}  // namespace vz::qt
