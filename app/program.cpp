#include "app/program.h"

#include <memory>

#include "app/design.h"
#include "app/lens_window.h"

namespace vz {

int ProgramMain(WindowSystem& system, const std::function<void(LensWindow&)>& built) {
  Application application(system);
  application.SetTitle(design::kApplicationTitle);
  TrayIconRegistry trayIcons(system);
  std::unique_ptr<LensWindow> form;
  try {
    form = std::make_unique<LensWindow>(application, trayIcons);
  } catch (const std::exception& e) {
    // A failure while the window is built ends the program once reported.
    application.ShowException(e);
    return 1;
  }
  if (built) built(*form);
  system.ShowApplicationWindow(false);
  application.Run();
  return 0;
}

}  // namespace vz
