// Rules every window-system backend keeps the same way, written once: the
// size-limit query's defaults and how a size is held to the answer, and
// that a window reports a move or a size only when it changed.
#pragma once

#include "platform/window_system.h"

namespace vz {

// Frame thickness around a window's client area: left, top (title bar
// included), right, bottom.
struct FrameInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr int Width() const { return left + right; }
  constexpr int Height() const { return top + bottom; }
};

// The frame of a sizable window with a title bar on the system the lens was
// designed on: 8 x 27 around the 292 x 173 client of the 300 x 200 window.
// Every outer size and place the program gives assumes it; a desktop whose
// frame differs (a Linux window manager's) keeps the client the program
// means and draws its own frame outside it.
constexpr FrameInsets kDesignFrame{4, 23, 4, 4};

// The limits the system fills in before it asks the window: the smallest
// frame with a title bar (112 x 27), and at most the screen with the frame
// beside it (12 more each way).
TrackSize DefaultTrackSize(Size screen);

// An outer size held to the window's answer; a minimum above the maximum
// wins, as the system's own sizing has it.
Size HeldToLimits(Size outer, const TrackSize& limits);

// Raises Moved and Resized only for a new client origin or a new client
// size: the window system's own later notices of a change the program made
// are no news.
class ChangeReporter {
 public:
  explicit ChangeReporter(WindowEvents& events) : events_(events) {}
  void Moved(Point clientOrigin);  // each coordinate as a signed 16-bit value
  void Resized(Size client);
  Size LastSize() const { return size_; }  // the client size last reported

 private:
  WindowEvents& events_;
  bool originReported_ = false, sizeReported_ = false;
  Point origin_;
  Size size_;
};

}  // namespace vz
