// The small class library the lens window is built from: the application
// object, a form with its events, and the controls the window uses. Portable:
// everything that touches the desktop goes through WindowSystem.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/window_system.h"

namespace vz {

// The error box text: the exception's text, with a full stop appended when
// its last character sorts after ".".
std::string ErrorBoxText(const std::string& message);

class TApplication {
 public:
  explicit TApplication(WindowSystem& system) : system_(system) {}
  WindowSystem& System() { return system_; }

  void SetTitle(const std::string& title);
  const std::string& Title() const { return title_; }
  void ProcessMessages() { system_.ProcessMessages(); }
  void Run() { system_.RunMessageLoop(); }
  void Terminate() { system_.QuitMessageLoop(); }
  // Shows the error box for an exception that ended an event.
  void ShowException(const std::exception& e);
  // Runs one event handler; an exception ends it and shows the error box.
  void Dispatch(const std::function<void()>& handler);

 private:
  WindowSystem& system_;
  std::string title_;
};

class TForm;

enum class TAlign { None, Client };

class TControl {
 public:
  explicit TControl(TForm& owner) : owner_(owner) {}
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  const Rect& BoundsRect() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);
  void SetWidth(int w) { SetBounds(Left(), Top(), w, Height()); }
  void SetHeight(int h) { SetBounds(Left(), Top(), Width(), h); }
  void SetLeft(int x) { SetBounds(x, Top(), Width(), Height()); }
  void SetTop(int y) { SetBounds(Left(), y, Width(), Height()); }

  bool Visible() const { return visible_; }
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  TAlign align = TAlign::None;

 protected:
  void Changed();
  TForm& owner_;

 private:
  friend class TForm;
  Rect bounds_;  // in client coordinates (the panel fills the client area)
  bool visible_ = true;
  bool enabled_ = true;
};

class TPanel : public TControl {
 public:
  using TControl::TControl;
  TColor Color() const { return color_; }
  void SetColor(TColor c);

 private:
  TColor color_ = clAqua;
};

class TImage : public TControl {
 public:
  using TControl::TControl;
  bool stretch = false;
  // The picture comes into being at its first use, at the control's size then.
  Picture& Canvas();
  const Picture& Bitmap() const { return picture_; }  // empty until first use
  bool HasPicture() const { return !picture_.Empty(); }
  void SetIcon(IconArt art) {
    icon_ = art;
    hasIcon_ = true;
  }
  // The picture's pixels changed: only a repaint is needed.
  void PictureChanged();
  // The picture made elsewhere (the window system's screen shot).
  void SetPicture(Picture picture);

 private:
  friend class TForm;
  Picture picture_;
  IconArt icon_ = IconArt::Program;
  bool hasIcon_ = false;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
  std::string caption;
  FontSpec font;
};

class TButton : public TControl {
 public:
  using TControl::TControl;
  std::string caption;
  FontSpec font;
  std::function<void()> OnClick;
};

// A top-level window with its controls. Derived forms create their controls,
// then call CreateHandle(), which makes the (invisible) window and so raises
// the first size and move events.
class TForm : protected WindowEvents {
 public:
  explicit TForm(TApplication& app) : app_(app) {}
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  TApplication& Application() { return app_; }
  NativeWindow& Window() { return *window_; }
  bool HandleAllocated() const { return window_ != nullptr; }

  Rect BoundsRect() const { return window_->OuterRect(); }
  int Left() const { return BoundsRect().left; }
  int Top() const { return BoundsRect().top; }
  int Width() const { return BoundsRect().Width(); }
  int Height() const { return BoundsRect().Height(); }
  int ClientWidth() const { return window_->ClientSize().width; }
  int ClientHeight() const { return window_->ClientSize().height; }
  void SetBounds(int left, int top, int width, int height);
  void SetWidth(int w) { SetBounds(Left(), Top(), w, Height()); }
  void SetHeight(int h) { SetBounds(Left(), Top(), Width(), h); }
  std::string Caption() const { return window_->Caption(); }
  void SetCaption(const std::string& c) { window_->SetCaption(c); }
  void Show() { window_->Show(); }
  void Close();

  // A control changed: the window's picture of its client area follows.
  void ControlChanged(TControl& control);
  // Fits the client-aligned controls to the client area.
  void Realign();
  // Repaints the client area from the scene it has.
  void InvalidateClient();

 protected:
  void CreateHandle(const FormSpec& settings);
  void Add(TControl& control) { controls_.push_back(&control); }
  void AddButton(TButton& button) {
    Add(button);
    button_ = &button;
  }
  TPanel* panel_ = nullptr;  // the control that fills the client area
  // The push button has the keyboard focus while it can take it.
  bool ButtonFocused() const;

  // Events for derived forms; each runs inside Dispatch.
  virtual void DoMoved(Point) {}
  virtual void DoResize() {}
  virtual void DoQueryTrackSize(TrackSize&) {}
  virtual bool DoShortCut(const KeyPress&) { return false; }
  virtual void DoKeyDown(const KeyPress&) {}
  virtual void DoContextMenu(Point) {}
  virtual void DoRestoreRequested() {}

  // Key routing: shortcuts, then focus keys, then the form's key handler,
  // then the focused control's own handling.
  bool RouteKey(const KeyPress& key);

 private:
  void Attach(NativeWindow& window) final { window_ = &window; }
  void Moved(Point clientOrigin) final;
  void Resized() final;
  void QueryTrackSize(TrackSize& limits) final;
  bool KeyDown(const KeyPress& key) final;
  void ContextMenu(Point screen) final;
  void ButtonClicked() final;
  void CloseRequested() final;
  void RestoreRequested() final;
  void UpdateScene();
  void UpdateButton();

  TApplication& app_;
  NativeWindow* window_ = nullptr;
  std::unique_ptr<NativeWindow> ownedWindow_;
  std::vector<TControl*> controls_;
  TButton* button_ = nullptr;
  bool realigning_ = false;
  // The scene handed to the window, rebuilt in place so that its storage is
  // reused: a move that changes only the view's pixels allocates nothing.
  ClientScene scene_;
};

}  // namespace vz
