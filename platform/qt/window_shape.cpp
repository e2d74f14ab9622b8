/*
 * Cuts a window to a shape drawn for a design frame, after moving that shape onto the frame the
 * window manager really put around it. Set stores the shape and Apply puts it on: as a Qt mask
 * where there is no frame, otherwise as the bounding shape of the frame's own X window. The event
 * filter queues Apply again when the window is mapped or reparented, or when the frame's shape
 * changes, so the shape outlasts the manager's changes.
 */
#include "platform/qt/window_shape.h"

#include <xcb/shape.h>

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>

#include "platform/qt/x11.h"
#include "platform/window_rules.h"

namespace vz::qt {

namespace x11 {

// Climbs from parent to parent up to the window just below the root. An unframed window is its own
// answer; a failed query ends the climb at the last window reached.
xcb_window_t FrameOf(xcb_connection_t* c, xcb_window_t window) {
  const xcb_window_t root = Screen(c)->root;
  for (xcb_window_t w = window;;) {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!tree || tree->parent == root || tree->parent == XCB_NONE) return w;
    w = tree->parent;
  }
}

QRegion ShapeOf(xcb_connection_t* c, xcb_window_t window) {
  Reply<xcb_shape_get_rectangles_reply_t> shape(
      xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_BOUNDING), nullptr));
  QRegion region;
  // An empty region here makes Apply see a difference, unless the wanted shape is empty too, and
  // put the shape again.
  if (!shape) return region;
  const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(shape.get());
  for (int i = 0, n = xcb_shape_get_rectangles_rectangles_length(shape.get()); i < n; ++i)
    region += QRect(r[i].x, r[i].y, r[i].width, r[i].height);
  return region;
}

}  // namespace x11

namespace {

void PutShape(xcb_connection_t* c, xcb_window_t window, const QRegion& region) {
  std::vector<xcb_rectangle_t> parts;
  for (const QRect& r : region)
    parts.push_back(
        {std::int16_t(r.x()), std::int16_t(r.y()), std::uint16_t(r.width()), std::uint16_t(r.height())});
  // SET replaces the whole bounding shape, so parts of an earlier one do not linger.
  xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                       std::uint32_t(parts.size()), parts.data());
  xcb_flush(c);
}

}  // namespace

WindowShaper::WindowShaper(QWidget& window) : window_(window) {
  // The frame belongs to the window manager and is no widget of ours, so its events are caught for
  // the whole application.
  QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowShaper::~WindowShaper() { QCoreApplication::instance()->removeNativeEventFilter(this); }

namespace {

// One coordinate of the design frame's outer coordinates along an axis:
// design sides `low` and `high`, real sides `realLow` and `realHigh`, a
// client `length` long.
int OnRealSides(int v, int low, int high, int realLow, int realHigh, int length) {
  // The client part is shifted and the sides are scaled with rounding, while points outside the
  // frame keep their distance from it. With design sides 8 and 8, real sides 4 and 6 and a client
  // of 100: 4 becomes (4 * 4 + 4) / 8 = 2, 58 becomes 54, and 112 lies 4 beyond the client, giving
  // 104 + (4 * 6 + 4) / 8 = 107. A design side of 0 never reaches its division.
  if (v < low) return v <= 0 ? v : (v * realLow + low / 2) / low;
  if (v <= low + length) return v - low + realLow;
  const int beyond = v - low - length;
  return realLow + length +
         (beyond >= high ? beyond - high + realHigh : (beyond * realHigh + high / 2) / high);
}

}  // namespace

QRect OnRealFrame(const Rect& r, const QMargins& real, QSize client) {
  const auto x = [&](int v) {
    return OnRealSides(v, kDesignFrame.left, kDesignFrame.right, real.left(), real.right(), client.width());
  };
  const auto y = [&](int v) {
    return OnRealSides(v, kDesignFrame.top, kDesignFrame.bottom, real.top(), real.bottom(), client.height());
  };
  // Both edges are mapped, not a width, so parts that share an edge still meet. QRect's corner
  // points are inclusive, hence the 1 taken off.
  return QRect(QPoint(x(r.left), y(r.top)), QPoint(x(r.right) - 1, y(r.bottom) - 1));
}

QRegion OnRealFrame(const WindowShape& shape, const QMargins& real, QSize client) {
  QRegion region;
  for (const auto& part : shape.parts) {
    const QRect r = OnRealFrame(part.rect, real, client);
    // A part lying wholly in a side that is really 0 wide shrinks to nothing.
    if (r.isEmpty()) continue;
    region += part.ellipse ? QRegion(r, QRegion::Ellipse) : QRegion(r);
  }
  return region;
}

// Margins are all zero when there is no frame or a reply is missing. Left and top are the client's
// origin within the frame, and the rest follows by subtraction: a frame 110 wide around a client
// of 100 at 4 leaves 6 on the right.
QMargins RealFrameOf(xcb_connection_t* c, xcb_window_t window) {
  const xcb_window_t frame = x11::FrameOf(c, window);
  if (frame == window) return {};
  const xcb_get_geometry_cookie_t outerAsked = xcb_get_geometry(c, frame);
  const xcb_get_geometry_cookie_t innerAsked = xcb_get_geometry(c, window);
  const xcb_translate_coordinates_cookie_t placeAsked = xcb_translate_coordinates(c, window, frame, 0, 0);
  x11::Reply<xcb_get_geometry_reply_t> outer(xcb_get_geometry_reply(c, outerAsked, nullptr));
  x11::Reply<xcb_get_geometry_reply_t> inner(xcb_get_geometry_reply(c, innerAsked, nullptr));
  x11::Reply<xcb_translate_coordinates_reply_t> place(
      xcb_translate_coordinates_reply(c, placeAsked, nullptr));
  if (!outer || !inner || !place) return {};
  const int left = place->dst_x, top = place->dst_y;
  return QMargins(left, top, std::max(0, outer->width - left - inner->width),
                  std::max(0, outer->height - top - inner->height));
}

void WindowShaper::Set(const WindowShape& shape) {
  shape_ = shape;
  shaped_ = true;
  Apply();
}

void WindowShaper::Apply() {
  // Shown again, it is shaped again: its mapping brings us back.
  if (!shaped_ || !window_.isVisible()) return;
  xcb_connection_t* c = x11::Connection();
  const QSize client = window_.size();
  const auto self = xcb_window_t(window_.winId());
  const xcb_window_t frame = c ? x11::FrameOf(c, self) : self;
  if (frame == self) {
    // No window manager's frame (none runs, or the window is not framed
    // yet): the window is all there is. A manager that frames it later
    // brings us back here through its reparenting.
    window_.setMask(OnRealFrame(shape_, QMargins(), client));
    shapedFrame_ = XCB_NONE;
    return;
  }
  // The frame clips the window inside it.
  if (!window_.mask().isEmpty()) window_.clearMask();
  if (frame != shapedFrame_) {
    // Hears when the manager shapes its frame anew.
    xcb_shape_select_input(c, frame, 1);
    // Kept so that the filter knows whose shape notices to heed, and so that events are selected
    // once per frame.
    shapedFrame_ = frame;
  }
  const QRegion shape = OnRealFrame(shape_, RealFrameOf(c, self), client);
  // Putting a shape brings a notice that queues Apply again; the comparison ends that round once
  // the frame has the wanted shape.
  if (x11::ShapeOf(c, frame) != shape) PutShape(c, frame, shape);
}

bool WindowShaper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (!shaped_ || eventType != "xcb_generic_event_t") return false;
  xcb_connection_t* c = x11::Connection();
  if (!c) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit only marks events sent by another client, so it is masked off before comparing
  // types.
  const std::uint8_t type = event->response_type & 0x7f;
  // Unlike winId, this does not create a native window as a side effect.
  const auto self = xcb_window_t(window_.internalWinId());
  const xcb_query_extension_reply_t* shapeExtension = xcb_get_extension_data(c, &xcb_shape_id);
  // The server assigns extension event numbers at run time, so the type is counted from the
  // extension's first event.
  if (shapeExtension && shapeExtension->present && type == shapeExtension->first_event + XCB_SHAPE_NOTIFY) {
    const auto* notice = reinterpret_cast<const xcb_shape_notify_event_t*>(event);
    if (notice->affected_window == shapedFrame_ && notice->shape_kind == XCB_SHAPE_SK_BOUNDING)
      QMetaObject::invokeMethod(
          &window_, [this] { Apply(); }, Qt::QueuedConnection);
  } else if ((type == XCB_REPARENT_NOTIFY &&
              reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == self) ||
             (type == XCB_MAP_NOTIFY &&
              reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == self)) {
    // Queued, so Apply's round trips to the server run after this event has been dealt with.
    QMetaObject::invokeMethod(
        &window_, [this] { Apply(); }, Qt::QueuedConnection);
  }
  // Events are only watched; Qt still handles them.
  return false;
}

}  // namespace vz::qt
