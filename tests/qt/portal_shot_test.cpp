// The portal's request where no portal can answer: at once, not after the
// wait (a desktop session without the portal, or no session bus at all).
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/qt/portal_shot.h"

namespace vz::qt {
namespace {

TEST(PortalShotTest, NoPortalIsSaidAtOnce) {
  PortalScreenshot portal;
  QImage image;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(PortalOutcome::NoPortal, portal.Take(QString(), image));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(image.isNull());
}

}  // namespace
}  // namespace vz::qt
