// Clicks on the Linux notification icon reach the icon component as the
// Windows shell's mouse messages, whose order the component's click and
// double-click rules rest on.
#include <gtest/gtest.h>

#include <vector>

#include "platform/qt/tray_messages.h"

namespace vz::qt {
namespace {

std::vector<int> Messages(std::initializer_list<QSystemTrayIcon::ActivationReason> reasons) {
  std::vector<int> out;
  for (auto r : reasons)
    for (int m : TrayMouseMessages(r)) out.push_back(m);
  return out;
}

TEST(TrayMessages, ClicksAreTheShellsSequences) {
  EXPECT_EQ(Messages({QSystemTrayIcon::Trigger}), (std::vector<int>{kLeftDown, kLeftUp}));
  // The shell's double click ends with a release, which takes back the pending single click.
  EXPECT_EQ(Messages({QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}),
            (std::vector<int>{kLeftDown, kLeftUp, kLeftDouble, kLeftUp}));
  EXPECT_EQ(Messages({QSystemTrayIcon::Context}), (std::vector<int>{kRightDown, kRightUp}));
  EXPECT_EQ(Messages({QSystemTrayIcon::MiddleClick}), std::vector<int>{});
}

}  // namespace
}  // namespace vz::qt
