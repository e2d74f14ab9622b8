/*
 * Turns the notices of the window manager's frame into positions of the window inside it. Watch
 * selects the frame's structure events and records its geometry in last_; the event filter
 * compares each later notice with that and, for a pure move, adds inset_ and calls moved_.
 * LearnInset goes to the server only after insetKnown_ was cleared. The filter returns false
 * throughout, so Qt still handles every event.
 */
#include "platform/qt/frame_moves.h"

#include <QCoreApplication>
#include <QWidget>
#include <cstdint>

#include "platform/qt/window_shape.h"
#include "platform/qt/x11.h"

namespace vz::qt {

FrameMoves::FrameMoves(QWidget& window, std::function<void(QPoint)> moved)
    : window_(window), moved_(std::move(moved)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameMoves::~FrameMoves() { QCoreApplication::instance()->removeNativeEventFilter(this); }

void FrameMoves::Watch() {
  xcb_connection_t* c = x11::Connection();
  if (!c || !window_.testAttribute(Qt::WA_WState_Created)) return;
  const auto self = xcb_window_t(window_.internalWinId());
  const xcb_window_t frame = x11::FrameOf(c, self);
  // Cleared even when the frame turns out to be the same one, since the window may sit elsewhere
  // in it.
  insetKnown_ = false;
  // Unframed (no manager, or XWayland's windows), the window's own notices
  // say where it is.
  if (frame == self) {
    frame_ = XCB_NONE;
    return;
  }
  if (frame == frame_) return;
  // Each client has a mask of its own on a window: this adds to no one
  // else's, and goes with the frame when the manager destroys it.
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, frame, XCB_CW_EVENT_MASK, &mask);
  // Asked after the mask is set, so a move in between is either in this reply or reported by a
  // notice. No reply means the frame has already gone.
  x11::Reply<xcb_get_geometry_reply_t> now(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
  frame_ = now ? frame : XCB_NONE;
  if (!now) return;
  last_ = {};
  last_.x = now->x;
  last_.y = now->y;
  last_.width = now->width;
  last_.height = now->height;
  last_.border_width = now->border_width;
}

bool FrameMoves::LearnInset() {
  if (insetKnown_) return true;
  xcb_connection_t* c = x11::Connection();
  if (!c) return false;
  const auto self = xcb_window_t(window_.internalWinId());
  // Translates the window's own (0, 0) into the frame's coordinates, which start inside the
  // frame's border.
  x11::Reply<xcb_translate_coordinates_reply_t> place(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, self, frame_, 0, 0), nullptr));
  if (!place) return false;
  inset_ = QPoint(place->dst_x, place->dst_y);
  return insetKnown_ = true;
}

bool FrameMoves::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit only marks an event sent by another client, so it is masked off before comparing
  // types.
  const std::uint8_t type = event->response_type & 0x7f;
  const auto self = xcb_window_t(window_.internalWinId());
  if (type == XCB_CONFIGURE_NOTIFY) {
    const auto* notice = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
    // The window's own notice: its place in the frame may have changed.
    if (notice->window == self) insetKnown_ = false;
    // A notice can also come through a parent's event mask; only the one selected on the frame
    // itself counts, so a move is not handled twice.
    if (frame_ == XCB_NONE || notice->window != frame_ || notice->event != frame_) return false;
    const bool moved = notice->x != last_.x || notice->y != last_.y;
    const bool reshaped = notice->width != last_.width || notice->height != last_.height ||
                          notice->border_width != last_.border_width;
    last_ = *notice;
    if (reshaped) insetKnown_ = false;
    // The notice gives the border's outer corner, while the inset starts inside it: a frame at x
    // 100 with border 1 and inset 4 puts the window at 105.
    if (moved && !reshaped && LearnInset())
      moved_(QPoint(notice->x + notice->border_width, notice->y + notice->border_width) + inset_);
    return false;
  }
  if ((type == XCB_REPARENT_NOTIFY &&
       reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == self) ||
      (type == XCB_MAP_NOTIFY && reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == self))
    QMetaObject::invokeMethod(
        &window_, [this] { Watch(); }, Qt::QueuedConnection);
  return false;
}

}  // namespace vz::qt
