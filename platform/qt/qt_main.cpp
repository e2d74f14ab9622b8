// The Linux program's entry point.
#include <QApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/program.h"
#include "platform/qt/qt_desktop.h"

int main(int argc, char** argv) {
  // The lens must know and set its own place on the screen and read the
  // screen under it, which a Wayland session grants no client: there it runs
  // through the session's X server (XWayland), unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  // The lens works in the screen's own pixels, as the Windows build does on
  // scaled displays: its window sizes, the shot, the view mapping and "1 倍"
  // are pixel for pixel, so no scale factor of a scaled desktop applies.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"})
    qunsetenv(scaling);
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // The system's own dialog texts (Yes, No, the file dialog) in the user's
  // language, as the Windows build gets them from Windows.
  QTranslator systemTexts;
  if (systemTexts.load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&systemTexts);
  vz::QtDesktop desktop;
  return vz::ProgramMain(desktop);
}
