// The conformance suite's backend: the real desktop (Wine in the tests).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

#include "backend.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_window.h"

namespace vz::conformance {
namespace {

// Whether the thread shows a menu or a modal box, which the keys are meant for.
bool ModalShown(DWORD thread) {
  // GetGUIThreadInfo fails unless cbSize is filled in first. A failed call counts as no modal, so
  // the wait goes on.
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(thread, &info)) return false;
  if (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) return true;
  // Sixteen characters are enough: a longer class name comes back cut to fifteen, which cannot
  // equal the six-character dialog class compared below.
  char window_class[16] = {};
  return info.hwndActive && GetClassNameA(info.hwndActive, window_class, sizeof window_class) &&
         std::strcmp(window_class, "#32770") == 0;
}
// Polls up to 500 times, 10 ms apart, so about five seconds at most. It returns either way without
// saying which, and the caller then types regardless.
void WaitForModal(DWORD thread) {
  constexpr int kPollMs = 10, kLongestWaitMs = 5000;
  for (int waited = 0; waited < kLongestWaitMs && !ModalShown(thread); waited += kPollMs) ::Sleep(kPollMs);
}

// Input goes through SendInput into the system's queue, not straight to a window, so the calls
// that send it from the test's own thread pump messages through LetTimePass before they return.
// Modal keys are the exception: a modal's loop holds that thread, so a second one, typist_, types
// them.
class Win32Backend : public Backend {
 public:
  ~Win32Backend() override {
    // Destroying a std::thread that is still joinable ends the program, so the typing is waited
    // out here.
    if (typist_.joinable()) typist_.join();
  }
  WindowSystem& System() override { return desktop_; }
  void TypeIntoNextModal(const std::string& keys) override {
    // Assigning over a joinable thread would also end the program. An earlier typist therefore
    // finishes all its keys first.
    if (typist_.joinable()) typist_.join();
    // Real key presses from another thread, as the keyboard gives them to
    // whatever has the focus, once the menu or box is up.
    const DWORD ui_thread = GetCurrentThreadId();
    // Both captures are copies, since the caller's string may be gone before the typing starts.
    // The thread id is taken outside because inside the lambda it would be the typist's own.
    typist_ = std::thread([keys, ui_thread] {
      WaitForModal(ui_thread);
      for (char k : keys) {
        INPUT press[2] = {};
        press[0].type = INPUT_KEYBOARD;
        // For letters and digits the virtual-key code is the upper-case ASCII character: 'y'
        // becomes 'Y', 0x59.
        press[0].ki.wVk = k == '\r' ? VK_RETURN : k == '\x1b' ? VK_ESCAPE : WORD(std::toupper(k));
        press[1] = press[0];
        press[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, press, sizeof(INPUT));
        ::Sleep(150);
      }
    });
  }
  void LetTimePass(int milliseconds) override {
    ::Sleep(DWORD(milliseconds));
    desktop_.ProcessMessages();
  }
  bool ShapeContains(NativeWindow& window, Point p) override {
    // GetWindowRgn copies into a region that must already exist, and the copy is ours to delete.
    // Its coordinates start at the window's outer top left corner, as p's do, so nothing is
    // converted.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(static_cast<Win32Window&>(window).Handle(), region);
    const bool inside = kind == ERROR || PtInRegion(region, p.x, p.y);  // no region: the whole window
    DeleteObject(region);
    return inside;
  }
  bool IsForeground(NativeWindow& window) override {
    return GetForegroundWindow() == static_cast<Win32Window&>(window).Handle();
  }
  void PressKeys(NativeWindow&, const std::vector<int>& keys) override {
    for (int key : keys) {
      INPUT press[2] = {};
      press[0].type = INPUT_KEYBOARD;
      press[0].ki.wVk = WORD(key);
      press[1] = press[0];
      press[1].ki.dwFlags = KEYEVENTF_KEYUP;
      SendInput(2, press, sizeof(INPUT));
      // Pumped after each key, so the window handles one press before the next is sent.
      LetTimePass(30);
    }
    LetTimePass(100);
  }
  void RightButton(NativeWindow&, Point screen, bool down) override {
    ::SetCursorPos(screen.x, screen.y);
    LetTimePass(50);
    INPUT button = {};
    button.type = INPUT_MOUSE;
    // The event carries no position: the button acts wherever SetCursorPos left the pointer.
    button.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    SendInput(1, &button, sizeof(INPUT));
    LetTimePass(150);
  }
  void SizeAsTheUserDoes(NativeWindow& window, Rect outer) override {
    // The end of a frame drag is this call, made by the system for the user.
    SetWindowPos(static_cast<Win32Window&>(window).Handle(), nullptr, outer.left, outer.top, outer.Width(),
                 outer.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    LetTimePass(100);
  }
  std::string PathOf(const std::string& name) override {
    return win32::ToUtf8(Folder() + L"\\" + win32::FromUtf8(name));
  }
  void PutFile(const std::string& name, const std::string& bytes, bool readOnly) override {
    const std::wstring path = win32::FromUtf8(PathOf(name));
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (readOnly) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
  }
  std::string BytesOf(const std::string& name) override {
    HANDLE file = CreateFileW(win32::FromUtf8(PathOf(name)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(none)";
    std::string bytes(4096, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Drops the zero filling past what was read: a 5-byte file gives a 5-byte string.
    bytes.resize(read);
    return bytes;
  }
  std::vector<std::string> FolderContents() override {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((Folder() + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(win32::ToUtf8(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The search's order depends on the file system, while the interface promises sorted names.
    // This sorts by bytes, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
  }
  std::shared_ptr<void> HoldAgainstReplacing(const std::string& name) override {
    // Open with no sharing, as a program that has the file open for its own use.
    HANDLE file = CreateFileW(win32::FromUtf8(PathOf(name)).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    // The handle itself is the shared pointer's value; when the last copy goes, the deleter closes
    // it and the file is free again.
    return std::shared_ptr<void>(file, [](void* h) { CloseHandle(h); });
  }

 private:
  // The suite's file folder beside the test program's working folder,
  // emptied when the backend is made.
  std::wstring Folder() {
    // A filled folder_ also marks the cleaning as done, so later calls keep the files that tests
    // have put there.
    if (!folder_.empty()) return folder_;
    wchar_t here[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, here);
    folder_ = std::wstring(here) + L"\\contract_files";
    CreateDirectoryW(folder_.c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring path = folder_ + L"\\" + found.cFileName;
        // Skips "." and ".." along with any subfolder; continue still runs the loop's
        // FindNextFileW condition.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // DeleteFileW refuses a read-only file, such as PutFile can leave from an earlier run.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    return folder_;
  }
  std::wstring folder_;
  Win32Desktop desktop_{GetModuleHandleA(nullptr)};
  std::thread typist_;
};

}  // namespace

std::unique_ptr<Backend> MakeBackend() { return std::make_unique<Win32Backend>(); }

}  // namespace vz::conformance
