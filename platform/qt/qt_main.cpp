// The Linux program's entry point.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstring>

#include "app/program.h"
#include "app/version.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"

namespace {

// The options a Linux program answers from the command line; true when one
// was given (and answered), so that the lens does not start.
bool AnsweredOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vizzel %s\n", VIZZEL_VERSION);
      return true;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "Usage: vizzel [--help | --version] [Qt options]\n"
          "A screen magnifier lens: the window shows the screen under it, enlarged;\n"
          "the bigger the window, the stronger the magnification. Every command is\n"
          "in the menu of the right mouse button or of the notification-area icon.\n"
          "\n"
          "  -h, --help     print this text and exit\n"
          "      --version  print the version and exit\n");
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnsweredOption(argc, argv)) return 0;
  vz::PrepareQtPlatform();
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // The desktop entry's name: the desktop matches the windows to it (icon, name).
  QGuiApplication::setDesktopFileName("jp.vizzel.Vizzel");
  // The system's own dialog texts (Yes, No, the file dialog) in the user's
  // language, as the Windows build gets them from Windows.
  QTranslator systemTexts;
  if (systemTexts.load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&systemTexts);
  vz::QtDesktop desktop;
  return vz::ProgramMain(desktop);
}
