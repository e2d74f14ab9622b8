// The Linux program's entry point.
#include <QApplication>

#include "app/program.h"
#include "platform/qt/qt_desktop.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  vz::QtDesktop desktop;
  return vz::ProgramMain(desktop);
}
