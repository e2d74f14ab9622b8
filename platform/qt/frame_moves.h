// The moves a window manager makes of the frame it holds a window in.
// A manager tells the client of each move with a notice of its own, but not
// always at once: openbox sends none while the user drags the window by its
// title bar, only one when the button is let go, so a program that waits for
// it shows the view of where the drag began all the way. The server reports
// every step of the frame itself to whoever listens on it: this listens on
// the frame around the window (a new one each time the manager frames the
// window anew) and says where the window is at each move of the frame,
// without a round trip to the server (the server is busiest during a drag).
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <functional>

class QWidget;

namespace vz::qt {

class FrameMoves : public QAbstractNativeEventFilter {
 public:
  // `moved` is given the window's new top-left on the screen, on the event
  // loop's thread, at each move of its frame that keeps the frame's size (a
  // change of size comes with the window's own notice).
  FrameMoves(QWidget& window, std::function<void(QPoint)> moved);
  ~FrameMoves() override;
  FrameMoves(const FrameMoves&) = delete;
  FrameMoves& operator=(const FrameMoves&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  // Listens on the frame the window is in now, if it is in one.
  void Watch();
  // The window's place inside its frame, learnt again when it may have
  // changed (the window or the frame changed otherwise than by a move).
  bool LearnInset();

  QWidget& window_;
  std::function<void(QPoint)> moved_;
  xcb_window_t frame_ = XCB_NONE;        // the manager's frame listened on
  xcb_configure_notify_event_t last_{};  // the frame as last reported
  QPoint inset_;                         // the window's top-left from the frame's
  bool insetKnown_ = false;
};

}  // namespace vz::qt
