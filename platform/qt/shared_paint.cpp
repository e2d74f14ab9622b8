/*
 * Gets pictures into an X window by way of shared memory, one put per frame. Offered has to say
 * yes to the window first; then Begin hands out a picture, the caller paints it, and Put sends
 * that same picture. Put follows the image with a small request that has a reply, and Settle
 * collects this reply before the memory is written again or let go. A new window or connection
 * starts from nothing through Release.
 */
#include "platform/qt/shared_paint.h"

#include <xcb/shm.h>

#include "platform/qt/x11.h"

namespace vz::qt {

SharedPaint::~SharedPaint() { Release(); }

bool SharedPaint::MayOffer() const { return !refused_ && x11::Connection() != nullptr; }

bool SharedPaint::Offered(xcb_window_t window) {
  xcb_connection_t* c = x11::Connection();
  if (!c || refused_ || window == XCB_NONE) return false;
  // The stored answer holds only for this pair of window and connection; either one changing asks
  // the server again.
  if (c == connection_ && window == window_) return offered_;
  Release();
  connection_ = c;
  window_ = window;
  offered_ = false;
  const xcb_screen_t* screen = x11::Screen(c);
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (!screen || !shm || !shm->present || !x11::RootIsBgrx(c, screen)) {
    refused_ = true;
    return false;
  }
  // Both requests go out before either reply is awaited, so they share one round trip.
  const auto geometryAsked = xcb_get_geometry(c, window);
  const auto attributesAsked = xcb_get_window_attributes(c, window);
  x11::Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryAsked, nullptr));
  x11::Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, attributesAsked, nullptr));
  // The put sends raw pixels at this depth, and the server rejects an image whose depth differs
  // from the window's. The root's visual carries the BGRX layout checked above over to this
  // window.
  if (!geometry || !attributes || geometry->depth != screen->root_depth ||
      attributes->visual != screen->root_visual) {
    refused_ = true;
    return false;
  }
  depth_ = geometry->depth;
  gc_ = xcb_generate_id(c);
  // Without this, copies drawn with the context could send exposure events back to the program.
  const std::uint32_t noExposures = 0;
  xcb_create_gc(c, gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  offered_ = true;
  return true;
}

// The server handles one connection's requests in order, so a reply to the request sent after the
// put shows that the put is done. Clearing the flag first means a reply is collected once.
void SharedPaint::Settle(Frame& frame) {
  if (!frame.pending) return;
  frame.pending = false;
  // Nothing to wait for on a connection that has gone.
  if (connection_ != x11::Connection()) return;
  x11::Reply<xcb_get_input_focus_reply_t> done(xcb_get_input_focus_reply(connection_, frame.sent, nullptr));
}

// Settling comes before detaching, so no segment goes while a put from it is outstanding. The
// pictures only borrow that memory and are emptied with it.
void SharedPaint::Release() {
  for (Frame& frame : frames_) {
    Settle(frame);
    frame.segment.Detach();
    frame.picture = Picture();
  }
  if (gc_ != XCB_NONE && connection_ == x11::Connection()) xcb_free_gc(connection_, gc_);
  gc_ = XCB_NONE;
  size_ = QSize();
  next_ = 0;
  window_ = XCB_NONE;
  offered_ = false;
}

Picture* SharedPaint::Begin(QSize size) {
  // Put narrows both sides to 16 bits; the limit keeps them from wrapping.
  if (!offered_ || connection_ != x11::Connection() || size.isEmpty() || size.width() > 0x7FFF ||
      size.height() > 0x7FFF)
    return nullptr;
  const std::size_t bytes = std::size_t(size.width()) * std::size_t(size.height()) * sizeof(Pixel);
  if (size != size_) {
    // The segments are kept where the new size fits (a window dragged
    // smaller and back makes none), after the server is done with them;
    // a larger one is made with room to grow into.
    for (Frame& frame : frames_) {
      Settle(frame);
      if (frame.segment.Bytes() < bytes) frame.segment.Detach();
      frame.picture = frame.segment.Memory() ? Picture::Borrow(static_cast<Pixel*>(frame.segment.Memory()),
                                                               size.width(), size.height())
                                             : Picture();
    }
    size_ = size;
    next_ = 0;
  }
  // Only Put moves on to the other frame, so a second Begin of the same size without a Put returns
  // the same picture.
  Frame& frame = frames_[next_];
  if (!frame.segment.Memory()) {
    // The spare quarter lets a window grow a little: 800 x 600 needs 1,920,000 bytes and gets
    // 2,400,000, enough for 900 x 660 later.
    if (!frame.segment.Attach(connection_, bytes + bytes / 4)) {
      Refuse();
      return nullptr;
    }
    frame.picture = Picture::Borrow(static_cast<Pixel*>(frame.segment.Memory()), size.width(), size.height());
  }
  Settle(frame);  // the server has copied it out: it may be written again
  return &frame.picture;
}

void SharedPaint::Put(xcb_window_t window) {
  Frame& frame = frames_[next_];
  if (!offered_ || window != window_ || !frame.segment.Memory()) return;
  const auto w = std::uint16_t(size_.width()), h = std::uint16_t(size_.height());
  xcb_shm_put_image(connection_, window, gc_, w, h, 0, 0, w, h, 0, 0, depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                    frame.segment.Id(), 0);
  // Must come after the put, or its reply would say nothing about the copy.
  frame.sent = xcb_get_input_focus(connection_);
  frame.pending = true;
  xcb_flush(connection_);
  next_ ^= 1;
}

}  // namespace vz::qt
