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

class Application {
 public:
  explicit Application(WindowSystem& system) : system_(system) {}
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

class Form;

enum class Placement { Fixed, FillClient };

class Control {
 public:
  explicit Control(Form& owner) : owner_(owner) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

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
  Placement placement = Placement::Fixed;

 protected:
  void Changed();
  Form& owner_;

 private:
  friend class Form;
  Rect bounds_;  // in client coordinates (the panel fills the client area)
  bool visible_ = true;
  bool enabled_ = true;
};

class Panel : public Control {
 public:
  using Control::Control;
  ColorRef Color() const { return color_; }
  void SetColor(ColorRef c);

 private:
  ColorRef color_ = colors::Aqua;
};

class PictureBox : public Control {
 public:
  using Control::Control;
  bool stretch = false;
  // The picture comes into being at its first use, at the control's size then.
  Picture& EnsurePicture();
  const Picture& CurrentPicture() const { return picture_; }  // empty until first use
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
  friend class Form;
  Picture picture_;
  IconArt icon_ = IconArt::Program;
  bool hasIcon_ = false;
};

class Label : public Control {
 public:
  using Control::Control;
  std::string caption;
  FontSpec font;
};

class Button : public Control {
 public:
  using Control::Control;
  std::string caption;
  FontSpec font;
  std::function<void()> OnClick;
};

// A top-level window with its controls. Derived forms create their controls,
// then call CreateNativeWindow(), which makes the (invisible) window and so raises
// the first size and move events.
class Form : protected WindowEvents {
 public:
  explicit Form(Application& app) : app_(app) {}
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Application& App() { return app_; }
  NativeWindow& Window() { return *window_; }
  bool HasWindow() const { return window_ != nullptr; }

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
  void ControlChanged(Control& control);
  // Fits the client-aligned controls to the client area.
  void Realign();
  // Repaints the client area from the scene it has.
  void InvalidateClient();

 protected:
  void CreateNativeWindow(const FormSpec& settings);
  void Add(Control& control) { controls_.push_back(&control); }
  void AddButton(Button& button) {
    Add(button);
    button_ = &button;
  }
  Panel* panel_ = nullptr;  // the control that fills the client area
  // The push button has the keyboard focus while it can take it.
  bool ButtonFocused() const;

  // Events for derived forms; each runs inside Dispatch.
  virtual void OnMoved(Point) {}
  virtual void OnResized() {}
  virtual void OnQueryTrackSize(TrackSize&) {}
  virtual bool OnShortcut(const KeyPress&) { return false; }
  virtual void OnKeyDown(const KeyPress&) {}
  virtual void OnContextMenu(Point) {}
  virtual void OnRestoreRequested() {}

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

  Application& app_;
  NativeWindow* window_ = nullptr;
  std::unique_ptr<NativeWindow> ownedWindow_;
  std::vector<Control*> controls_;
  Button* button_ = nullptr;
  bool realigning_ = false;
  // The scene handed to the window, rebuilt in place so that its storage is
  // reused: a move that changes only the view's pixels allocates nothing.
  ClientScene scene_;
};

}  // namespace vz
