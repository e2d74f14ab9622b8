// Clicks on the Linux notification icon reach the icon component as the
// mouse events a shell reports, in the order the component's click and
// double-click rules rest on.
#include <gtest/gtest.h>

#include <vector>

#include "platform/qt/tray_messages.h"

namespace vz::qt {
namespace {

std::vector<TrayMouse> Events(std::initializer_list<QSystemTrayIcon::ActivationReason> reasons) {
  std::vector<TrayMouse> out;
  for (auto r : reasons)
    for (TrayMouse m : TrayMouseEvents(r)) out.push_back(m);
  return out;
}

TEST(TrayEvents, ClicksAreTheShellsSequences) {
  EXPECT_EQ(Events({QSystemTrayIcon::Trigger}), (std::vector<TrayMouse>{TrayMouse::LeftDown, TrayMouse::LeftUp}));
  // The shell's double click ends with a release, which takes back the pending single click.
  EXPECT_EQ(Events({QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}),
            (std::vector<TrayMouse>{TrayMouse::LeftDown, TrayMouse::LeftUp, TrayMouse::LeftDouble, TrayMouse::LeftUp}));
  EXPECT_EQ(Events({QSystemTrayIcon::Context}), (std::vector<TrayMouse>{TrayMouse::RightDown, TrayMouse::RightUp}));
  EXPECT_EQ(Events({QSystemTrayIcon::MiddleClick}), std::vector<TrayMouse>{});
}

}  // namespace
}  // namespace vz::qt
