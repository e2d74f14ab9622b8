// The lens's pixels sent to its window through memory shared with the X
// server, in two segments used in turn: the server copies one into the
// window while the next paint is made in the other, so a paint waits for the
// server only while the segment it is about to write may still be read (the
// one of two paints ago), not after every paint.
#pragma once

#include <xcb/xcb.h>

#include <QSize>

#include "platform/picture.h"
#include "platform/qt/shared_segment.h"

namespace vz::qt {

class SharedPaint {
 public:
  SharedPaint() = default;
  ~SharedPaint();
  SharedPaint(const SharedPaint&) = delete;
  SharedPaint& operator=(const SharedPaint&) = delete;

  // Whether `window` can be painted this way: an X window of the root's
  // depth and visual, with 32-bit BGRX pixels and shared memory on offer.
  // Asked once per window (one round trip).
  bool Offered(xcb_window_t window);
  // False once a window was refused or no segment could be had.
  bool MayOffer() const;
  void Refuse() {
    Release();
    refused_ = true;
  }
  // The picture to paint the next frame of `size` into, unfilled (it keeps
  // its scratch space from frame to frame); null where no segment can be had.
  Picture* Begin(QSize size);
  // Sends the picture Begin gave to `window`'s top-left corner.
  void Put(xcb_window_t window);

 private:
  struct Frame {
    SharedSegment segment;
    Picture picture;                      // the segment's pixels
    xcb_get_input_focus_cookie_t sent{};  // answered once the server has copied the frame
    bool pending = false;
  };
  void Settle(Frame& frame);
  void Release();

  Frame frames_[2];
  int next_ = 0;
  QSize size_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = XCB_NONE;  // the window asked about, and its answer
  bool offered_ = false;
  bool refused_ = false;
  xcb_gcontext_t gc_ = XCB_NONE;
  std::uint8_t depth_ = 0;
};

}  // namespace vz::qt
