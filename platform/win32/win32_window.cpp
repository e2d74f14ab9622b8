#include "platform/win32/win32_window.h"

#include <exception>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/scene_painter.h"
#include "platform/win32/win32_desktop.h"

namespace vz {

namespace {

// The window classes keep the names they have always had: other programs
// (automation scripts, accessibility tools) may find the lens by them.
constexpr char kLensWindowClass[] = "TForm1";
constexpr DWORD kFormStyle = WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr int kButtonId = 1;
// Sent to a per-monitor aware window that moved to a display of another scale.
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED

win32::GdiObject<HFONT> MakeFont(const FontSpec& font) {
  return win32::GdiObject<HFONT>(CreateFontA(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                                             font.italic, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                             DEFAULT_PITCH | FF_DONTCARE, font.face.c_str()));
}

COLORREF ToColorRef(ColorRef c) { return COLORREF(c & 0x00FFFFFF); }

void RegisterFormClass(HINSTANCE instance, HICON icon, WNDPROC proc) {
  WNDCLASSA cls{};
  if (GetClassInfoA(instance, kLensWindowClass, &cls)) return;
  cls.style = CS_DBLCLKS;
  cls.lpfnWndProc = proc;
  cls.hInstance = instance;
  cls.hIcon = icon;
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  cls.lpszClassName = kLensWindowClass;
  RegisterClassA(&cls);
}

}  // namespace

Win32Window::Win32Window(Win32Desktop& desktop, WindowEvents& events) : desktop_(desktop), events_(events) {}

Win32Window::~Win32Window() {
  if (hwnd_) {
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (desktop_.form_ == this) desktop_.form_ = nullptr;
}

void Win32Window::Create(const FormSpec& settings) {
  RegisterFormClass(desktop_.Instance(), desktop_.Icon(IconArt::Program), WindowProc);
  CreateWindowExA(0, kLensWindowClass, settings.caption.c_str(), kFormStyle, settings.bounds.left,
                  settings.bounds.top, settings.bounds.Width(), settings.bounds.Height(),
                  desktop_.ApplicationWindow(), nullptr, desktop_.Instance(), this);
  button_ = hwnd_ ? CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_TABSTOP | BS_OWNERDRAW, 0, 0, 0, 0, hwnd_,
                                    reinterpret_cast<HMENU>(kButtonId), desktop_.Instance(), nullptr)
                  : nullptr;
  // A window the system would not make is a failure the user must hear of,
  // not a program running on with no window.
  if (!hwnd_ || !button_) throw std::runtime_error(kOutOfResourcesText);
  // An overlapped window gets its first WM_SIZE and WM_MOVE only inside its
  // first ShowWindow; the program needs them now, while it is invisible. The
  // ones ShowWindow sends later find nothing changed and raise nothing.
  if (hwnd_) {
    reporter_.Resized(ClientSize());
    reporter_.Moved(ClientOrigin());
  }
}

LRESULT CALLBACK Win32Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->events_.Attach(*self);
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  try {
    return self->Handle(message, wParam, lParam);
  } catch (...) {
    // The class library reports handler failures itself; nothing may unwind
    // through the window system.
    return 0;
  }
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOVE: reporter_.Moved({short(LOWORD(lParam)), short(HIWORD(lParam))}); return 0;
    case WM_SIZE: reporter_.Resized({int(LOWORD(lParam)), int(HIWORD(lParam))}); return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      TrackSize limits{{info->ptMaxSize.x, info->ptMaxSize.y},
                       {info->ptMaxPosition.x, info->ptMaxPosition.y},
                       {info->ptMinTrackSize.x, info->ptMinTrackSize.y},
                       {info->ptMaxTrackSize.x, info->ptMaxTrackSize.y}};
      events_.QueryTrackSize(limits);
      info->ptMaxSize = {limits.maxSize.width, limits.maxSize.height};
      info->ptMaxPosition = {limits.maxPosition.x, limits.maxPosition.y};
      info->ptMinTrackSize = {limits.minTrack.width, limits.minTrack.height};
      info->ptMaxTrackSize = {limits.maxTrack.width, limits.maxTrack.height};
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_CONTEXTMENU: {
      if (lParam == -1) return 0;  // the keyboard's menu key is routed as a key press
      POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
      POINT local = p;
      ScreenToClient(hwnd_, &local);
      RECT client;
      GetClientRect(hwnd_, &client);
      if (PtInRect(&client, local)) events_.ContextMenu({p.x, p.y});
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) events_.ButtonClicked();
      return 0;
    case WM_DRAWITEM:
      if (wParam == kButtonId) {
        DrawButton(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      break;
    case WM_SETFOCUS:
      // The push button takes the focus while it can; otherwise the window keeps it.
      if (button_ && buttonSpec_.visible && buttonSpec_.enabled) SetFocus(button_);
      return 0;
    case WM_INITMENUPOPUP:
      if (!HIWORD(lParam)) desktop_.MenuOpening(reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_ACTIVATEAPP: desktop_.SetActive(wParam != FALSE); break;
    case kDpiChanged:
      // The lens works in physical pixels: moved to a display of another
      // scale it keeps its size rather than taking the system's suggestion.
      return 0;
    case WM_CLOSE:
      // No close box, but Alt+F4 closes the main window, and so the program.
      events_.CloseRequested();
      return 0;
    default: break;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

void Win32Window::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  const Size client = ClientSize();
  if (backBuffer_.Fit(dc, client.width, client.height)) {
    PaintScene(backBuffer_.Pixels(), scene_);
    // The about panel's icons and texts (none in lens mode) go on top.
    HDC memory = backBuffer_.Dc();
    for (const auto& icon : scene_.icons) {
      DrawIconEx(memory, icon.at.x, icon.at.y, desktop_.Icon(icon.art), 32, 32, 0, nullptr, DI_NORMAL);
    }
    SetBkMode(memory, OPAQUE);
    SetBkColor(memory, ToColorRef(scene_.panelColor));
    for (const auto& label : scene_.labels) {
      win32::GdiObject<HFONT> font = MakeFont(label.font);
      win32::ScopedSelect selectFont(memory, font);
      SetTextColor(memory, ToColorRef(label.font.color));
      TextOutA(memory, label.at.x, label.at.y, label.text.c_str(), int(label.text.size()));
    }
    BitBlt(dc, 0, 0, client.width, client.height, memory, 0, 0, SRCCOPY);
  }
  EndPaint(hwnd_, &ps);
}

void Win32Window::DrawButton(const DRAWITEMSTRUCT& item) {
  RECT r = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  win32::ScopedSelect selectFont(item.hDC, buttonFont_);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, (item.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT)
                                                         : ToColorRef(buttonSpec_.font.color));
  RECT text = r;
  if (pushed) OffsetRect(&text, 1, 1);
  DrawTextA(item.hDC, buttonSpec_.caption.c_str(), int(buttonSpec_.caption.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (item.itemState & ODS_FOCUS) {
    RECT focus = r;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(item.hDC, &focus);
  }
}

Rect Win32Window::OuterRect() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return {r.left, r.top, r.right, r.bottom};
}

Size Win32Window::ClientSize() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  return {r.right, r.bottom};
}

Point Win32Window::ClientOrigin() const {
  POINT p{0, 0};
  ClientToScreen(hwnd_, &p);
  return {p.x, p.y};
}

void Win32Window::SetBounds(Rect outer) {
  SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.Width(), outer.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::Show() {
  ShowWindow(hwnd_, SW_SHOW);
  BringWindowToTop(hwnd_);
}

void Win32Window::Hide() { ShowWindow(hwnd_, SW_HIDE); }

bool Win32Window::IsVisible() const { return IsWindowVisible(hwnd_) != FALSE; }

void Win32Window::SetForeground() { SetForegroundWindow(hwnd_); }

void Win32Window::SetCaption(const std::string& caption) { SetWindowTextA(hwnd_, caption.c_str()); }

std::string Win32Window::Caption() const {
  char text[512] = {};
  GetWindowTextA(hwnd_, text, sizeof text);
  return text;
}

void Win32Window::Invalidate() { InvalidateRect(hwnd_, nullptr, FALSE); }

void Win32Window::SetButton(const ButtonSpec& button) {
  if (!button_) return;
  const bool fontChanged = !buttonFont_.Get() || button.font.face != buttonSpec_.font.face ||
                           button.font.height != buttonSpec_.font.height ||
                           button.font.bold != buttonSpec_.font.bold;
  buttonSpec_ = button;
  if (fontChanged) buttonFont_ = MakeFont(button.font);
  SetWindowTextA(button_, button.caption.c_str());
  MoveWindow(button_, button.rect.left, button.rect.top, button.rect.Width(), button.rect.Height(), TRUE);
  const bool hadFocus = GetFocus() == button_;
  EnableWindow(button_, button.enabled);
  ShowWindow(button_, button.visible ? SW_SHOWNA : SW_HIDE);
  // A hidden or disabled button gives the focus back to the window.
  if (hadFocus && !(button.visible && button.enabled)) SetFocus(hwnd_);
  if (!hadFocus && button.visible && button.enabled && GetFocus() == hwnd_) SetFocus(button_);
}

void Win32Window::FocusButton() {
  if (button_ && buttonSpec_.visible && buttonSpec_.enabled) SetFocus(button_);
}

void Win32Window::SetShape(const WindowShape& shape) {
  win32::GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
  for (const auto& part : shape.parts) {
    const Rect& r = part.rect;
    win32::GdiObject<HRGN> piece(part.ellipse ? CreateEllipticRgn(r.left, r.top, r.right, r.bottom)
                                              : CreateRectRgn(r.left, r.top, r.right, r.bottom));
    CombineRgn(region, region, piece, RGN_OR);
  }
  // The window system owns the region from here on.
  SetWindowRgn(hwnd_, region.Release(), TRUE);
}

Rect Win32Window::ButtonScreenRect() const {
  RECT r{};
  GetWindowRect(button_, &r);
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace vz
