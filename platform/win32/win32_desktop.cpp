/*
 * Sets up the desktop's two helper windows and pumps the thread's messages. The application window
 * owns the error box, while the service window carries the timers and reaches this object through
 * its user data. Both message loops hand each message to PreTranslate first, so the program sees a
 * key press before the focused control does. Screen capture copies the display through a small DIB
 * into the caller's picture.
 */
#include "platform/win32/win32_desktop.h"

#include <algorithm>

#include "platform/win32/win32_window.h"

namespace vz {

namespace {

// The window classes keep the names they have always had: other programs
// may find the program's windows by them.
constexpr char kApplicationClass[] = "TApplication";
constexpr char kServiceClass[] = "TVizzelServices";
constexpr int kProgramIconId = 1;
constexpr int kLensIconId = 2;

LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Loaded without LR_SHARED, so the caller owns the icon; the IconHandle members destroy it.
HICON LoadIconAt32(HINSTANCE instance, int id) {
  return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, 32, 32, 0));
}

}  // namespace

Win32Desktop::Win32Desktop(HINSTANCE instance)
    : instance_(instance),
      programIcon_(LoadIconAt32(instance, kProgramIconId)),
      lensIcon_(LoadIconAt32(instance, kLensIconId)) {
  WNDCLASSA cls{};
  cls.lpfnWndProc = ApplicationProc;
  cls.hInstance = instance;
  cls.hIcon = programIcon_;
  cls.lpszClassName = kApplicationClass;
  RegisterClassA(&cls);
  // The hidden window that carries the taskbar button, as wide as nothing.
  application_ = CreateWindowExA(0, kApplicationClass, "",
                                 WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                 GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                 nullptr, nullptr, instance, nullptr);
  WNDCLASSA service{};
  service.lpfnWndProc = ServiceProc;
  service.hInstance = instance;
  service.lpszClassName = kServiceClass;
  RegisterClassA(&service);
  service_ = CreateWindowExA(0, kServiceClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  // Set only once the window exists, so the messages sent during its creation reach ServiceProc
  // with zero user data.
  SetWindowLongPtrA(service_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// Timers go first, while the window they belong to still exists. The user data is cleared before
// DestroyWindow, whose messages would otherwise lead ServiceProc to a half-destroyed desktop. The
// icons, being members, outlive both windows.
Win32Desktop::~Win32Desktop() {
  for (const auto& t : timers_) KillTimer(service_, t.first);
  if (service_) {
    SetWindowLongPtrA(service_, GWLP_USERDATA, 0);
    DestroyWindow(service_);
  }
  if (application_) DestroyWindow(application_);
}

void Win32Desktop::SetApplicationTitle(const std::string& title) {
  SetWindowTextA(application_, title.c_str());
}

void Win32Desktop::ShowApplicationWindow(bool show) { ShowWindow(application_, show ? SW_SHOW : SW_HIDE); }

std::unique_ptr<NativeWindow> Win32Desktop::CreateFormWindow(const FormSpec& settings, WindowEvents& events) {
  auto window = std::make_unique<Win32Window>(*this, events);
  // The caller owns the window; form_ only borrows it for key routing.
  form_ = window.get();
  window->Create(settings);
  return window;
}

// True means the program consumed the key: the loops then skip translation and dispatch, so the
// control gets neither the key nor a character made from it. Keys for windows other than the form
// and its children pass through untouched.
bool Win32Desktop::PreTranslate(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  if (!form_ || !form_->Handle()) return false;
  if (msg.hwnd != form_->Handle() && !IsChild(form_->Handle(), msg.hwnd)) return false;
  KeyPress key;
  key.key = int(msg.wParam);
  key.shift = GetKeyState(VK_SHIFT) < 0;
  key.ctrl = GetKeyState(VK_CONTROL) < 0;
  key.alt = (msg.lParam & (1 << 29)) != 0;  // from the event itself
  return form_->Events().KeyDown(key);
}

// Empties the queue without waiting. After reposting a quit it must return at once, as another
// PeekMessageA would fetch that same quit again.
void Win32Desktop::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));  // leave it for the main loop
      return;
    }
    if (PreTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void Win32Desktop::RunMessageLoop() {
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 on an error; either ends the loop.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (PreTranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void Win32Desktop::QuitMessageLoop() { PostQuitMessage(0); }

void Win32Desktop::ShowErrorBox(const std::string& text, const std::string& caption) {
  MessageBoxA(application_, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

Size Win32Desktop::ScreenSize() const {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

WindowSystem::Capture Win32Desktop::CaptureScreen(Picture& into) {
  const Size screen = ScreenSize();
  // Only the area common to screen and picture is copied; an empty one counts as taken.
  const int w = std::min(screen.width, into.Width()), h = std::min(screen.height, into.Height());
  if (w <= 0 || h <= 0) return Capture::Taken;
  // Read in bands through a small bitmap, so that the shot is the only
  // screen-sized buffer the program ever makes.
  constexpr int kBand = 64;
  win32::ScopedGetDC screenDc(nullptr);
  win32::MemoryDC memory(screenDc);
  win32::DibSection dib(screenDc, w, std::min(h, kBand));
  const auto* bits = reinterpret_cast<const Pixel*>(dib.bits);
  if (!bits) return Capture::Failed;  // no bitmap to read through: the shot stays as it was
  win32::ScopedSelect select(memory, dib.bitmap);
  for (int top = 0; top < h; top += kBand) {
    // The last band may be shorter: with h = 1080, sixteen bands cover 1024 rows and the
    // seventeenth copies 56.
    const int rows = std::min(kBand, h - top);
    BitBlt(memory, 0, 0, w, rows, screenDc, 0, top, SRCCOPY);
    // GDI may batch the BitBlt, so it must finish before the bits are read directly.
    GdiFlush();
    for (int y = 0; y < rows; ++y) {
      const Pixel* in = bits + std::size_t(y) * std::size_t(w);
      Pixel* out = into.Row(top + y);
      for (int x = 0; x < w; ++x) out[x] = in[x] & 0x00FFFFFFu;  // the unused byte as the program keeps it
    }
  }
  return Capture::Taken;
}

Point Win32Desktop::CursorPos() const {
  // Zeroed first, so a failed call reports 0, 0.
  POINT p{};
  GetCursorPos(&p);
  return {p.x, p.y};
}

// The :: reaches the system call, which the member's own name hides.
void Win32Desktop::SetCursorPos(Point p) { ::SetCursorPos(p.x, p.y); }

// A negative time is no wait (as DWORD it would be some 49 days).
void Win32Desktop::Sleep(int milliseconds) { ::Sleep(DWORD(std::max(0, milliseconds))); }

}  // namespace vz
