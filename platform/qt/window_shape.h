// A window's shape on the X server (the SHAPE extension), frame included.
// Under a window manager the frame is a window of the manager's around the
// program's: a shape on the program's window alone would leave the frame
// whole, or let the manager decide what of it to keep (openbox keeps its
// whole title bar). So there the shape goes on the frame window, which clips
// the program's window inside it, and goes back on it whenever the manager
// makes a new frame (each time the window is shown) or shapes it anew (on a
// resize).
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QRegion>
#include <vector>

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

class WindowShaper : public QAbstractNativeEventFilter {
 public:
  explicit WindowShaper(QWidget& window);
  ~WindowShaper() override;
  WindowShaper(const WindowShaper&) = delete;
  WindowShaper& operator=(const WindowShaper&) = delete;

  // The shape in outer-window coordinates (the frame's top-left is 0, 0);
  // `frame` is the frame around the client area as the window sees it.
  void Set(const QRegion& outer, const QMargins& frame);
  // Puts the shape on again where it may have gone (after a show or a resize).
  void Apply();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QWidget& window_;
  QRegion shape_;  // outer coordinates
  QMargins frame_;
  bool shaped_ = false;
  xcb_window_t shapedFrame_ = XCB_NONE;  // the manager's frame that holds the shape
};

}  // namespace vz::qt
