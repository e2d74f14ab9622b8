// The lens window on the real desktop.
#pragma once

#include <string>

#include "platform/win32/back_buffer.h"
#include "platform/win32/handles.h"
#include "platform/window_rules.h"
#include "platform/window_system.h"

namespace vz {

class Win32Desktop;

class Win32Window : public NativeWindow {
 public:
  Win32Window(Win32Desktop& desktop, WindowEvents& events);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Makes the window; the first events arrive inside this call.
  void Create(const FormSpec& settings);
  HWND Handle() const { return hwnd_; }
  HWND ButtonHandle() const { return button_; }
  WindowEvents& Events() { return events_; }

  Rect OuterRect() const override;
  Size ClientSize() const override;
  Point ClientOrigin() const override;
  void SetBounds(Rect outer) override;
  void Show() override;
  void Hide() override;
  // Windows always has its notification area: the icon brings the window back.
  void HideUntilRestored() override { Hide(); }
  bool IsVisible() const override;
  void SetForeground() override;
  void SetCaption(const std::string& caption) override;
  std::string Caption() const override;
  void SetScene(const ClientScene& scene) override { scene_ = scene; }
  void Invalidate() override;
  void SetButton(const ButtonSpec& button) override;
  void FocusButton() override;
  Rect ButtonScreenRect() const override;
  void SetShape(const WindowShape& shape) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  void DrawButton(const DRAWITEMSTRUCT& item);

  Win32Desktop& desktop_;
  WindowEvents& events_;
  HWND hwnd_ = nullptr;
  HWND button_ = nullptr;
  ClientScene scene_;
  ButtonSpec buttonSpec_;
  win32::GdiObject<HFONT> buttonFont_;
  win32::BackBuffer backBuffer_;
  // The window system's own later messages for the same geometry raise
  // nothing again.
  ChangeReporter reporter_{events_};
};

}  // namespace vz
