#include "platform/qt/window_shape.h"

#include <xcb/shape.h>

#include <QCoreApplication>
#include <QWidget>

#include "platform/qt/x11.h"

namespace vz::qt {

namespace x11 {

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
  xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                       std::uint32_t(parts.size()), parts.data());
  xcb_flush(c);
}

}  // namespace

WindowShaper::WindowShaper(QWidget& window) : window_(window) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowShaper::~WindowShaper() { QCoreApplication::instance()->removeNativeEventFilter(this); }

void WindowShaper::Set(const QRegion& outer, const QMargins& frame) {
  shape_ = outer;
  frame_ = frame;
  shaped_ = true;
  Apply();
}

void WindowShaper::Apply() {
  if (!shaped_) return;
  xcb_connection_t* c = x11::Connection();
  if (frame_.isNull() || !c) {
    // No window manager's frame: the window is all there is.
    window_.setMask(shape_.translated(-frame_.left(), -frame_.top()));
    return;
  }
  if (!window_.isVisible()) return;  // the frame comes with the next show
  const auto self = xcb_window_t(window_.winId());
  const xcb_window_t frame = x11::FrameOf(c, self);
  if (frame == self) return;  // not framed yet: the manager's reparenting brings us back
  if (frame != shapedFrame_) {
    // Hears when the manager shapes its frame anew.
    xcb_shape_select_input(c, frame, 1);
    shapedFrame_ = frame;
  }
  if (x11::ShapeOf(c, frame) != shape_) PutShape(c, frame, shape_);
}

bool WindowShaper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (!shaped_ || eventType != "xcb_generic_event_t") return false;
  xcb_connection_t* c = x11::Connection();
  if (!c) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const std::uint8_t type = event->response_type & 0x7f;
  const auto self = xcb_window_t(window_.internalWinId());
  const xcb_query_extension_reply_t* shapeExtension = xcb_get_extension_data(c, &xcb_shape_id);
  if (shapeExtension && shapeExtension->present && type == shapeExtension->first_event + XCB_SHAPE_NOTIFY) {
    const auto* notice = reinterpret_cast<const xcb_shape_notify_event_t*>(event);
    if (notice->affected_window == shapedFrame_ && notice->shape_kind == XCB_SHAPE_SK_BOUNDING)
      QMetaObject::invokeMethod(
          &window_, [this] { Apply(); }, Qt::QueuedConnection);
  } else if ((type == XCB_REPARENT_NOTIFY &&
              reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == self) ||
             (type == XCB_MAP_NOTIFY &&
              reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == self)) {
    QMetaObject::invokeMethod(
        &window_, [this] { Apply(); }, Qt::QueuedConnection);
  }
  return false;
}

}  // namespace vz::qt
