// The Qt backend's tests (its own and the contract) run inside one
// application, started as the program starts it, on a display (Xvfb in the
// test command).
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
  vz::PrepareQtPlatform();
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
