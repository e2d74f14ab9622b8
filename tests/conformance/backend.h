// What the conformance suite needs of a backend beyond the interface itself:
// a desktop to test, and a few probes of what the user would see. One small
// file per backend implements it.
#pragma once

#include <memory>
#include <string>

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
  // Stops the window manager from answering for a while (a loaded one), and
  // lets it go on; nothing where there is none to stop.
  virtual void PauseWindowManager(bool /*paused*/) {}
};

// Made by the backend file linked into the suite.
std::unique_ptr<Backend> MakeBackend();

}  // namespace vz::conformance
