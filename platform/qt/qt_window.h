// The lens window on the Linux desktop (see qt_desktop.h).
#pragma once

#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/manager_placement.h"
#include "platform/qt/frame_moves.h"
#include "platform/qt/shared_paint.h"
#include "platform/qt/window_shape.h"
#include "platform/window_rules.h"
#include "platform/window_system.h"

namespace vz {

class QtDesktop;

class QtWindow : public QWidget, public NativeWindow, private PlacementProbe {
 public:
  QtWindow(QtDesktop& desktop, const FormSpec& settings, WindowEvents& events);
  ~QtWindow() override;
  // The first events, while the window is still invisible.
  void RaiseFirstEvents();

  Rect OuterRect() const override;
  Size ClientSize() const override;
  Point ClientOrigin() const override;
  void SetBounds(Rect outer) override;
  void Show() override;
  void Hide() override;
  void HideUntilRestored() override;
  // Minimised until restored, the window is off the screen for the program.
  bool IsVisible() const override { return isVisible() && !minimizedUntilRestored_; }
  void SetForeground() override;
  void SetCaption(const std::string& caption) override;
  std::string Caption() const override { return caption_; }
  void SetScene(const ClientScene& scene) override;
  void Invalidate() override;
  void SetButton(const ButtonSpec& button) override;
  void FocusButton() override;
  Rect ButtonScreenRect() const override;
  void SetShape(const WindowShape& shape) override;
  // Makes the lens paint asked for, if one is due (the event loop does it
  // before it waits; a caller that handles events without waiting does it
  // after).
  void PaintDue();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Key presses reach the program before any control: the button, which
  // would otherwise take the arrows, Tab and Space itself.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The outer rectangle the program works with is the client inside the
  // design's frame (kDesignFrame), whatever frame the window manager draws
  // around it: the design's sizes, places and limits are the client's that
  // the Windows program has.
  static QRect OuterOf(const QRect& client);
  static QRect ClientOf(const QRect& outer);
  // Puts the client area at `client`, in Qt's coordinates (the program's are
  // counted from the primary screen's top-left: desktop_coordinates.h).
  void Place(const QRect& client);
  // Where the program last placed the client area, or where the window
  // system put it since: what the window reports.
  QRect Placed() const;
  // Sets Qt's geometry without taking Qt's own immediate notices of it for
  // the window system's answer.
  void SetGeometryQuietly(const QRect& client);
  bool placing_ = false;
  // The window's size limits, the system's defaults filled in first.
  TrackSize AskLimits();
  // Hands the limits to the window manager for the user's sizing.
  void KeepLimits(const TrackSize& limits);
  bool limitsKept_ = false;  // from the first show on
  // A client rectangle whose outer size is held to the limits.
  QRect HeldClient(QPoint clientAt, QSize client, const TrackSize& limits) const;
  // Takes in a place the window system reports: its own changes are
  // followed and reported, late answers to the program's requests are not.
  void Follow(const QRect& now);
  // The place Qt reports, and the one the server has once the manager's
  // frame moved (on a drag, openbox tells the window nothing until the end).
  void FollowWindowSystem();
  void FollowFrame(QPoint at);
  std::optional<Rect> serverSays_;  // the server's word, while it is known
  // What the X server says, for the placement's decisions.
  bool ServerRect(Rect& client) const override;
  bool PointerButtonHeld() const override;
  bool Shown() const override { return IsVisible(); }
  bool Minimized() const override { return minimizedUntilRestored_; }
  // Tells the X server to put the client where the program placed it (Qt
  // may take it for there already, and then asks nothing).
  void PlaceOnServer();
  // Runs what the window system's events ask of the program, after the
  // capture in progress if one waits for the desktop (qt::CaptureGate).
  void Deliver(std::function<void()> part);

  ManagerPlacement placement_;
  // Watches for the end of a sizing drag by the frame.
  QTimer sizing_;
  // The manager's placing of a shown window is over once it has had time to
  // place it (or the user acts on it): what the server then has is settled,
  // and a later move that another program asks for is followed.
  QTimer shownPlacing_;
  void ShownPlaceSettled();

  QtDesktop& desktop_;
  WindowEvents& events_;
  qt::WindowShaper shaper_{*this};
  qt::FrameMoves frameMoves_{*this, [this](QPoint at) {
                               if (isVisible()) Deliver([this, at] { FollowFrame(at); });
                             }};
  ChangeReporter reporter_{events_};
  std::string caption_;
  ClientScene scene_;
  QImage* WindowImage();
  // The lens alone (no about panel, no button) goes to the window through
  // shared memory of its own, past Qt's image of the window; Qt is told the
  // widget paints on the screen itself then, so it flushes nothing over it.
  bool PaintsOnScreen() const;
  void ChoosePaintRoute();
  bool PaintShared();
  bool paintDue_ = false;  // a lens paint asked for and not made yet
  QPaintEngine* paintEngine() const override;
  qt::SharedPaint shared_;
  QImage backBuffer_;  // where the window's own image cannot be painted straight
  QPushButton* button_ = nullptr;
  ButtonSpec buttonSpec_;
  bool reporting_ = false;  // from the first events on
  // Hidden with no notification area to bring it back: an ordinary
  // minimised window until the user restores it.
  bool minimizedUntilRestored_ = false;
  void BackToLensWindow();
  // Brought back by the user from the taskbar: once the window manager shows
  // the lens again, it is given the keyboard as the taskbar's click asked.
  QTimer activation_;
  int activationTries_ = 0;
};

}  // namespace vz
