// The desktop's services beside the windows: timers, hand-over to the
// user-interface thread, the save dialog, the question box, the clipboard,
// files, opening a file with its program, the notification area.
#include "platform/win32/win32_desktop.h"  // windows.h first

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_window.h"

namespace vz {

namespace {

// The shell's mouse message on a notification icon, as the program takes it.
TrayMouse TrayMouseOf(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE: return TrayMouse::Move;
    case WM_LBUTTONDOWN: return TrayMouse::LeftDown;
    case WM_LBUTTONUP: return TrayMouse::LeftUp;
    case WM_LBUTTONDBLCLK: return TrayMouse::LeftDouble;
    case WM_RBUTTONDOWN: return TrayMouse::RightDown;
    case WM_RBUTTONUP: return TrayMouse::RightUp;
    case WM_RBUTTONDBLCLK: return TrayMouse::RightDouble;
    case WM_MBUTTONDOWN: return TrayMouse::MiddleDown;
    case WM_MBUTTONUP: return TrayMouse::MiddleUp;
    default: return TrayMouse::Other;
  }
}

constexpr UINT kRunPosted = WM_APP + 1;
constexpr UINT kMaxPath = 260;

// The record the shell takes in its first, 88-byte form on 32-bit Windows.
#ifndef _WIN64
static_assert(NOTIFYICONDATAA_V1_SIZE == 88);
#endif


}  // namespace

LRESULT CALLBACK Win32Desktop::ServiceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Win32Desktop*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  try {
    if (message == WM_TIMER) {
      auto it = self->timers_.find(wParam);
      if (it != self->timers_.end()) {
        auto tick = it->second;  // the tick may stop its own timer
        tick();
      }
      return 0;
    }
    if (message == kRunPosted) {
      self->RunPosted();
      return 0;
    }
    if (self->taskbarCreated_ != 0 && message == self->taskbarCreated_) {
      const auto icons = self->shownIcons_;
      for (const auto& [id, data] : icons) self->NotifyIcon(NotifyAction::Add, data, nullptr);
      return 0;
    }
    if (self->notifyMessage_ != 0 && message == self->notifyMessage_) {
      if (self->notifyCallback_) self->notifyCallback_(int(wParam), TrayMouseOf(UINT(lParam)));
      return 0;
    }
  } catch (...) {
    return 0;  // handlers report their own failures
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

int Win32Desktop::DoubleClickTime() const { return int(GetDoubleClickTime()); }

int Win32Desktop::StartTimer(int intervalMs, std::function<void()> tick) {
  const UINT_PTR id = nextTimer_++;
  timers_[id] = std::move(tick);
  SetTimer(service_, id, UINT(intervalMs), nullptr);
  return int(id);
}

void Win32Desktop::StopTimer(int timer) {
  KillTimer(service_, UINT_PTR(timer));
  timers_.erase(UINT_PTR(timer));
}

void Win32Desktop::RunOnUiThread(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(work));
  }
  PostMessageA(service_, kRunPosted, 0, 0);
}

void Win32Desktop::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    work.swap(posted_);
  }
  for (auto& w : work) w();
}

bool Win32Desktop::ShowSaveDialog(SaveDialogState& dialog) {
  // Wide, so that any name the system allows comes back whole (as UTF-8);
  // the filter texts are the program's own Shift-JIS texts.
  std::wstring filter;
  for (const auto& [text, pattern] : dialog.filter) {
    filter += win32::FromShiftJis(text);
    filter.push_back(L'\0');
    filter += win32::FromShiftJis(pattern);
    filter.push_back(L'\0');
  }
  filter.push_back(L'\0');
  wchar_t path[kMaxPath] = {};
  win32::FromUtf8(dialog.fileName).copy(path, kMaxPath - 1);
  const std::wstring defaultExt = win32::FromShiftJis(dialog.defaultExt);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = application_;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = DWORD(dialog.filterIndex);
  ofn.lpstrFile = path;
  ofn.nMaxFile = kMaxPath;
  ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (!GetSaveFileNameW(&ofn)) return false;
  dialog.fileName = win32::ToUtf8(path);
  dialog.filterIndex = int(ofn.nFilterIndex);
  return true;
}

namespace {

// The question box is the system's Yes/No message box, with one change: a
// Yes/No box ignores Esc and greys its close box, and the question must take
// both as No. While the box is up, a hook on this thread finds it as it is
// activated and gives it a window procedure that turns Cancel into No; the
// previous procedure is kept as a property of the box itself.
constexpr char kQuestionProcProperty[] = "VizzelQuestionProc";

LRESULT CALLBACK QuestionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kQuestionProcProperty));
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) != IDCANCEL) break;
      [[fallthrough]];
    case WM_CLOSE:
      EndDialog(hwnd, IDNO);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        EndDialog(hwnd, IDNO);
        return 0;
      }
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      RemovePropA(hwnd, kQuestionProcProperty);
      break;
    default: break;
  }
  return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK QuestionHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    char cls[16] = {};
    GetClassNameA(box, cls, sizeof cls);
    if (std::string(cls) == "#32770" && !GetPropA(box, kQuestionProcProperty)) {
      SetPropA(box, kQuestionProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrA(box, GWLP_WNDPROC)));
      SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(QuestionProc));
      EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

Answer Win32Desktop::AskQuestion(const std::string& text, const std::string& caption) {
  win32::WindowsHook hook(SetWindowsHookExA(WH_CBT, QuestionHook, nullptr, GetCurrentThreadId()));
  // Owned by the application window, which sits at the screen's centre.
  const int r = MessageBoxA(application_, text.c_str(), caption.c_str(),
                            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1 | MB_TASKMODAL);
  return r == IDYES ? Answer::Yes : Answer::No;
}

bool Win32Desktop::CopyToClipboard(const Picture& picture) {
  // The bitmap is made before the clipboard is touched: a copy the system
  // cannot make leaves the old content, and is reported.
  win32::ScopedGetDC screen(nullptr);
  win32::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, picture.Width(), picture.Height()));
  if (!bitmap) throw std::runtime_error(kOutOfResourcesText);
  BITMAPINFO info{};
  info.bmiHeader = {
      sizeof(BITMAPINFOHEADER), picture.Width(), -picture.Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  if (!picture.Empty() &&
      SetDIBits(screen, bitmap, 0, UINT(picture.Height()), picture.Row(0), &info, DIB_RGB_COLORS) == 0)
    throw std::runtime_error(kOutOfResourcesText);
  if (!OpenClipboard(application_)) return false;
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_BITMAP, bitmap.Get()) != nullptr;
  if (placed) bitmap.Release();  // the clipboard owns the bitmap from here on
  CloseClipboard();
  if (!placed) throw std::runtime_error(kOutOfResourcesText);
  return true;
}

std::string Win32Desktop::DecimalSeparator() const {
  char text[8] = {};  // at most three characters and the terminator
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, sizeof text) <= 1) return ".";
  return text;
}

int Win32Desktop::ScreenColorDepth() const {
  win32::ScopedGetDC screen(nullptr);
  return GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
}

bool Win32Desktop::NotifyIcon(NotifyAction action, const NotifyIconData& data,
                              std::function<void(int, TrayMouse)> onCallback) {
  if (onCallback) notifyCallback_ = std::move(onCallback);
  notifyMessage_ = data.callbackMessage;
  NOTIFYICONDATAA record{};
  record.cbSize = NOTIFYICONDATAA_V1_SIZE;
  record.hWnd = service_;
  record.uID = UINT(data.id);
  record.uFlags = ((data.fields & kNotifyMessage) ? NIF_MESSAGE : 0) | ((data.fields & kNotifyIcon) ? NIF_ICON : 0) |
                  ((data.fields & kNotifyTip) ? NIF_TIP : 0);
  record.uCallbackMessage = data.callbackMessage;
  record.hIcon = data.hasIcon ? Icon(data.icon) : nullptr;
  data.tip.copy(record.szTip, sizeof record.szTip - 1);
  const DWORD message = action == NotifyAction::Add      ? NIM_ADD
                        : action == NotifyAction::Modify ? NIM_MODIFY
                                                         : NIM_DELETE;
  if (!taskbarCreated_) taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
  const bool ok = Shell_NotifyIconA(message, &record) != FALSE;
  if (action == NotifyAction::Delete) {
    shownIcons_.erase(data.id);
  } else if (ok) {
    shownIcons_[data.id] = data;
  }
  return ok;
}

}  // namespace vz
