// Nothing of the program runs inside a capture. On a Wayland desktop a
// capture waits for the desktop's screenshot portal in an event loop of its
// own, which hands out whatever arrives meanwhile: a close request from the
// window manager, a notification icon's click over D-Bus, a window's move,
// a hand-over from another thread. The program is still inside the handler
// that asked for the shot (a refresh, a restore), so each of those is held
// and delivered once that handler has ended, in the order it came: a Hide
// chosen during a refresh's wait hides the lens the refresh brought back.
#pragma once

#include <functional>
#include <vector>

namespace vz::qt {

class CaptureGate {
 public:
  // Marks a capture's wait, for as long as it lives.
  class Wait {
   public:
    explicit Wait(CaptureGate& gate) : gate_(gate) { ++gate_.waits_; }
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

   private:
    CaptureGate& gate_;
  };

  bool Waiting() const { return waits_ > 0; }
  // Runs a part of the program the desktop delivers now, or holds it while a
  // capture waits.
  void Deliver(std::function<void()> part);

 private:
  // Hands the held parts to the event loop, which runs them after the
  // handler in progress; one that starts a capture of its own holds the
  // rest again.
  void Release();
  int waits_ = 0;
  std::vector<std::function<void()>> held_;
};

}  // namespace vz::qt
