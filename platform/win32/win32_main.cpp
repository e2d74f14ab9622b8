// The Windows program's entry point.
#include "app/program.h"
#include "platform/win32/win32_desktop.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  vz::Win32Desktop desktop(instance);
  return vz::ProgramMain(desktop);
}
