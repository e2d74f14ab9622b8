// A window's shape on the X server (the SHAPE extension), frame included.
// The program gives it in the outer coordinates of the design's frame
// (kDesignFrame); it is drawn on the frame the window has now. The client's
// part keeps its place in the client, and what lies in the design's frame
// is laid on the real frame (the compact lens's strip of title bar is the
// real title bar's strip). Under a window manager the frame is a window of
// the manager's around the program's: a shape on the program's window alone
// would leave the frame whole, or let the manager decide what of it to keep
// (openbox keeps its whole title bar). So there the shape goes on the frame
// window, which clips the program's window inside it, and goes back on it
// whenever the manager makes a new frame (each time the window is shown, or
// a manager starts) or shapes it anew (on a resize); with no manager (one
// that ends lets go of the window) it goes on the program's window itself.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QRegion>
#include <QSize>
#include <vector>

#include "platform/window_system.h"

class QWidget;

namespace vz::qt {

namespace x11 {
// The window a window manager framed `window` in (its ancestor just below
// the root), or `window` itself when nothing framed it.
xcb_window_t FrameOf(xcb_connection_t* c, xcb_window_t window);
// The region a window's shape takes, in its own coordinates (the whole
// window when it has none).
QRegion ShapeOf(xcb_connection_t* c, xcb_window_t window);
}  // namespace x11

// A shape given in the design frame's outer coordinates, laid on a real
// frame around a client of the given size: the real frame's outer
// coordinates. A coordinate in the client keeps its place in the client; one
// in a side of the design's frame takes the same share of the real side.
QRect OnRealFrame(const Rect& designOuter, const QMargins& realFrame, QSize client);
QRegion OnRealFrame(const WindowShape& shape, const QMargins& realFrame, QSize client);

// The frame a window manager drew around a window now (the window's place
// in its frame window), zero where none framed it.
QMargins RealFrameOf(xcb_connection_t* c, xcb_window_t window);

class WindowShaper : public QAbstractNativeEventFilter {
 public:
  explicit WindowShaper(QWidget& window);
  ~WindowShaper() override;
  WindowShaper(const WindowShaper&) = delete;
  WindowShaper& operator=(const WindowShaper&) = delete;

  // The shape in the design frame's outer coordinates.
  void Set(const WindowShape& shape);
  // Puts the shape on again where it may have gone (after a show or a resize).
  void Apply();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QWidget& window_;
  WindowShape shape_;  // the design frame's outer coordinates
  bool shaped_ = false;
  xcb_window_t shapedFrame_ = XCB_NONE;  // the manager's frame that holds the shape
};

}  // namespace vz::qt
