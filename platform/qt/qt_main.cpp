// The Linux program's entry point.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/program.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
  vz::PrepareQtPlatform();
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
