// What the conformance suite needs of a backend beyond the interface itself:
// a desktop to test, and a few probes of what the user would see. One small
// file per backend implements it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace vz::conformance {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual WindowSystem& System() = 0;
  // Lets `milliseconds` of the desktop's time pass (timers come due).
  virtual void LetTimePass(int milliseconds) = 0;
  // Whether the window's shape takes the point (outer-window coordinates).
  virtual bool ShapeContains(NativeWindow& window, Point outer) = 0;
  // Whether the window is the foreground window.
  virtual bool IsForeground(NativeWindow& window) = 0;
  // Has the user type `keys` into the next modal menu or box, a moment after
  // it opens: letters and digits are access keys, '\r' Enter, '\x1b' Esc.
  virtual void TypeIntoNextModal(const std::string& keys) = 0;
  // Real key presses (virtual-key codes) for the window with the keyboard;
  // returns once the window has taken them in.
  virtual void PressKeys(NativeWindow& window, const std::vector<int>& keys) = 0;
  // The right mouse button pressed or released at a screen point, as the
  // mouse gives it; returns once the window has taken it in.
  virtual void RightButton(NativeWindow& window, Point screen, bool down) = 0;

  // The user or the window manager sizes the window (a frame drag, the
  // maximise button) to an outer rectangle, not the program.
  virtual void SizeAsTheUserDoes(NativeWindow& window, Rect outer) = 0;

  // Files, in a folder of the suite's own that starts empty.
  // A file's path in the folder (UTF-8), as the program names files.
  virtual std::string PathOf(const std::string& name) = 0;
  // Puts a file there, read-only if asked (as the user marks a file).
  virtual void PutFile(const std::string& name, const std::string& bytes, bool readOnly = false) = 0;
  // A file's bytes; "(none)" when there is no such file.
  virtual std::string BytesOf(const std::string& name) = 0;
  // The names of everything in the folder, sorted.
  virtual std::vector<std::string> FolderContents() = 0;
  // Another program holds the file so that nothing can take its place
  // (until the returned value goes); null where this system cannot.
  virtual std::shared_ptr<void> HoldAgainstReplacing(const std::string& name) = 0;

  // Stops the window manager from answering for a while (a loaded one), and
  // lets it go on; nothing where there is none to stop.
  virtual void PauseWindowManager(bool /*paused*/) {}
  // The window manager's own notice of a client place and size it gave the
  // window earlier, come late, after the notices of newer ones (a loaded
  // manager); false where the window system sends no such notices.
  virtual bool NoticeLate(NativeWindow& /*window*/, Point /*clientOrigin*/, Size /*client*/) { return false; }
  // Has the desktop refuse the screen shots asked from now on (a Wayland
  // desktop's portal saying no), or hand them out again; false where it
  // always hands out the screen.
  virtual bool RefuseShots(bool /*refused*/) { return false; }
};

// Made by the backend file linked into the suite.
std::unique_ptr<Backend> MakeBackend();

}  // namespace vz::conformance
