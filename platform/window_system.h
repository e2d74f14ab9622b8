// The one interface between the program and the window system. Three
// backends implement it function for function: platform/win32 (the Windows
// desktop), platform/qt (the Linux desktop) and platform/sim (a simulated
// desktop for tests); one conformance suite (tests/conformance) holds each
// of them to every promise below, and each backend's header lists where it
// departs, and why.
//
// Semantics every backend keeps, because the program relies on them:
// - A call that moves or sizes a window raises the window's notifications
//   inside that call, before it returns: first the size-limit query (on every
//   size change, the program's own ones included, and the size is held to the
//   answer), then Moved when the client area's screen position changed, then
//   Resized when the size changed. A handler may change the size again from
//   inside Resized; that nests another round.
// - Creating a window raises a first Resized and then a first Moved, while the
//   window is still invisible.
// - ProcessMessages runs whatever is already queued (paints, timer ticks,
//   input) and returns.
// - Handlers never let an exception escape into the backend: the class library
//   (platform/forms.h) catches it and shows the error box.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "platform/geometry.h"
#include "platform/picture.h"

namespace vz {

// --- what the program describes --------------------------------------------

struct FontSpec {
  std::string face;  // Shift-JIS
  int height = 11;   // character height in pixels
  ColorRef color = colors::Black;
  bool bold = false;
  bool italic = false;
};

enum class IconArt { Program, Lens };

// Everything drawn in a window's client area except the push button, which
// is a window of its own. Items paint in order, later over earlier.
struct ClientScene {
  ColorRef panelColor = colors::Aqua;
  bool raisedBevel = true;  // one-pixel raised bevel along the client edges
  struct Image {
    Rect rect;  // client coordinates
    const Picture* picture = nullptr;
    bool stretch = false;  // stretched over rect, nearest-neighbour; else unscaled at top-left
  };
  struct Icon {
    Point at;
    IconArt art = IconArt::Program;
  };
  struct Label {
    Point at;
    std::string text;  // Shift-JIS
    FontSpec font;
  };
  std::vector<Image> images;
  std::vector<Icon> icons;
  std::vector<Label> labels;  // background in the panel colour
};

struct ButtonSpec {
  Rect rect;  // client coordinates
  std::string caption;
  FontSpec font;
  bool visible = true;
  bool enabled = true;
};

struct FormSpec {
  Rect bounds;          // outer rectangle on the screen
  std::string caption;  // Shift-JIS
  // The frame is sizable with a title bar and no title-bar buttons; the
  // window is owned by the application window, so it has no taskbar button.
};

// Virtual-key codes used by the program.
namespace vk {
constexpr int Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27, Space = 32;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40, Apps = 93, F1 = 112, F2 = 113;
}  // namespace vk

struct KeyPress {
  int key = 0;  // virtual-key code
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The size-limit query: the backend fills the system's defaults, the window
// may change them.
struct TrackSize {
  Size maxSize;
  Point maxPosition;
  Size minTrack;
  Size maxTrack;
};

// A window shape: the union of rectangles and inscribed ellipses, in
// outer-window coordinates (origin at the window's outer top-left corner).
struct WindowShape {
  struct Part {
    Rect rect;
    bool ellipse = false;  // the ellipse inscribed in rect
  };
  std::vector<Part> parts;
};

// A save dialog's settings; the dialog keeps the chosen path and filter entry.
struct SaveDialogState {
  std::string defaultExt;  // appended when the typed name has none
  // The path in UTF-8, so that any name the system allows survives the
  // program; the program only hands it back to the platform.
  std::string fileName;
  // Entries of (text shown, pattern), e.g. ("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)", "*.bmp").
  std::vector<std::pair<std::string, std::string>> filter;
  int filterIndex = 1;  // 1-based
};

enum class Answer { Yes, No };

// The notification-area icon record, as the shell takes it.
struct NotifyIconData {
  int id = 0;
  std::uint32_t callbackMessage = 0;
  IconArt icon = IconArt::Program;
  bool hasIcon = false;
  std::string tip;          // Shift-JIS, at most 63 bytes
  std::uint32_t fields = 0;  // which of the fields above a call sets: NotifyField bits
};
enum NotifyField : std::uint32_t { kNotifyMessage = 1, kNotifyIcon = 2, kNotifyTip = 4 };
enum class NotifyAction { Add = 0, Modify = 1, Delete = 2 };
// A mouse event on a notification icon, as the desktop reports it (Other:
// anything else it reports of the icon).
enum class TrayMouse { Move, LeftDown, LeftUp, LeftDouble, RightDown, RightUp, RightDouble, MiddleDown, MiddleUp, Other };

// A file being saved. The bytes go to a new file beside the target; only
// Commit puts them in place of the target, in one step. Destroyed without a
// successful Commit, it leaves nothing behind and the target as it was.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes all bytes; returns how many were written (fewer when the disk is full).
  virtual std::size_t Write(const void* data, std::size_t size) = 0;
  // Flushes the new file to the disk and puts it in place of the target,
  // keeping the old file's attributes. Throws with the failure's text: the
  // write error when the flush fails, the cannot-create text when the target
  // cannot be replaced.
  virtual void Commit() = 0;
};

class MenuItem;
class MenuEvents;

// --- what the window system reports ----------------------------------------

class NativeWindow;

class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // The first call of a new window, made inside its creation before any event.
  virtual void Attach(NativeWindow& window) = 0;
  virtual void Moved(Point clientOrigin) = 0;  // each coordinate a signed 16-bit value
  virtual void Resized() = 0;
  virtual void QueryTrackSize(TrackSize& limits) = 0;
  // A key press, before any control sees it. True when it was taken.
  virtual bool KeyDown(const KeyPress& key) = 0;
  // The right button released over the client area, at a screen point.
  virtual void ContextMenu(Point screen) = 0;
  virtual void ButtonClicked() = 0;
  // The user asked the window to close (Alt+F4).
  virtual void CloseRequested() = 0;
  // The user brought back a window hidden until restored, by the desktop's
  // own means (its taskbar entry, the window list).
  virtual void RestoreRequested() = 0;
};

// --- the window ------------------------------------------------------------

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  virtual Rect OuterRect() const = 0;  // on the screen, frame included
  virtual Size ClientSize() const = 0;
  virtual Point ClientOrigin() const = 0;  // client area's top-left on the screen
  // Moves and sizes the outer rectangle (notifications inside the call).
  virtual void SetBounds(Rect outer) = 0;
  virtual void Show() = 0;  // shows it and brings it to the top of the z-order
  virtual void Hide() = 0;
  // Takes the window off the screen until the user brings it back. Where the
  // desktop has a notification area, the same as Hide: the icon brings it
  // back. Where it has none, the window stays within the user's reach as an
  // ordinary minimised window (a taskbar, window-list and Alt+Tab entry),
  // and the user's bringing it back is reported as RestoreRequested, with
  // the window off the screen again until the program shows it.
  virtual void HideUntilRestored() = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetForeground() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string Caption() const = 0;
  // The client area's content; the window keeps a copy and paints from it.
  virtual void SetScene(const ClientScene& scene) = 0;
  virtual void Invalidate() = 0;  // repaint the client area soon
  virtual void SetButton(const ButtonSpec& button) = 0;
  virtual void FocusButton() = 0;
  virtual Rect ButtonScreenRect() const = 0;  // outer rectangle of the button on the screen
  // Gives the window a shape; only the shape is drawn and takes the mouse.
  virtual void SetShape(const WindowShape& shape) = 0;
};

// --- the desktop -----------------------------------------------------------

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // The application window: hidden, carries the taskbar button and the title.
  virtual void SetApplicationTitle(const std::string& title) = 0;
  virtual void ShowApplicationWindow(bool show) = 0;

  virtual std::unique_ptr<NativeWindow> CreateFormWindow(const FormSpec& settings, WindowEvents& events) = 0;

  virtual void ProcessMessages() = 0;
  virtual void RunMessageLoop() = 0;  // until QuitMessageLoop
  virtual void QuitMessageLoop() = 0;
  // Modal message box with the error icon and one OK button.
  virtual void ShowErrorBox(const std::string& text, const std::string& caption) = 0;

  virtual Size ScreenSize() const = 0;
  // The picture that holds the screen shot, made once, before the first
  // capture, at the screen's size; white where a capture does not write it.
  // A window system may place its pixels where the display server writes the
  // screen straight in (they live as long as the window system then), so
  // that a capture copies nothing and fills nothing first.
  virtual Picture NewScreenShot(Size size) { return Picture(size.width, size.height); }
  // Copies the screen's top-left part that fits into `into`, unscaled:
  // Taken when it did. Where the desktop hands out the screen only on
  // request (a Wayland desktop's screenshot portal), a shot it refuses,
  // cancels or never answers is Failed and leaves `into` as it was; what the
  // user is told of it is the program's to say. However long it takes,
  // nothing of the program runs inside it: a timer tick that falls due
  // meanwhile is skipped (the timer goes on at its next beat), and whatever
  // else the desktop delivers meanwhile (a close request, a notification
  // icon's click, a hand-over from another thread) comes after the handler
  // that asked for the shot, in its order. Asked again from inside that
  // wait, it is Nested: the shot in progress is the answer.
  enum class Capture { Taken, Failed, Nested };
  virtual Capture CaptureScreen(Picture& into) = 0;
  // Holds back, as a capture does, what the desktop delivers to the program
  // for as long as the returned hold lives: the program holds it across a
  // capture and what it tells the user of it, so that nothing runs inside
  // its box either. Null where nothing needs holding (a desktop whose
  // captures never wait).
  virtual std::shared_ptr<void> HoldDeliveries() { return nullptr; }
  virtual Point CursorPos() const = 0;
  virtual void SetCursorPos(Point p) = 0;
  virtual void Sleep(int milliseconds) = 0;
  virtual int DoubleClickTime() const = 0;  // milliseconds

  // Shows a popup menu at a screen point and returns once it closes, with the
  // chosen item or none. Disabled items cannot be chosen and their submenus
  // cannot open; before a submenu opens, `events` hears of it.
  virtual MenuItem* ShowPopupMenu(NativeWindow& owner, MenuItem& root, Point at, MenuEvents& events) = 0;

  // A timer whose ticks run on the user-interface thread and never pile up.
  virtual int StartTimer(int intervalMs, std::function<void()> tick) = 0;
  virtual void StopTimer(int timer) = 0;
  // False while another program has the foreground.
  virtual bool ApplicationActive() const = 0;
  // Runs `work` on the user-interface thread; callable from any thread.
  virtual void RunOnUiThread(std::function<void()> work) = 0;

  // The system's save dialog, modal; true when the user confirmed.
  virtual bool ShowSaveDialog(SaveDialogState& dialog) = 0;
  // The modal question box: question icon, Yes/No buttons, Yes the default,
  // centred on the screen.
  virtual Answer AskQuestion(const std::string& text, const std::string& caption) = 0;
  // Replaces the clipboard's content with a bitmap of the picture. False when
  // the clipboard could not be opened (one try: the program retries). Throws
  // the out-of-resources text when the system cannot make or take the
  // bitmap, the clipboard left as it was where the bitmap could not be made.
  virtual bool CopyToClipboard(const Picture& picture) = 0;
  // Starts saving a file at `path` (UTF-8), replacing any file of that name
  // once committed; throws with the cannot-create text when the folder does
  // not take a new file or the target cannot be written.
  virtual std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path) = 0;
  // Opens a file (UTF-8 path) with the program the desktop associates with it.
  virtual void ShellOpen(NativeWindow& owner, const std::string& path) = 0;
  // Bits per pixel of the screen.
  virtual int ScreenColorDepth() const = 0;
  // The user's decimal separator (Shift-JIS), "." on a Japanese system.
  virtual std::string DecimalSeparator() const = 0;

  // The notification-area service. `onMouse(id, event)` runs on the
  // user-interface thread for each mouse event on the icon. False when the
  // shell refused.
  virtual bool NotifyIcon(NotifyAction action, const NotifyIconData& data,
                          std::function<void(int id, TrayMouse event)> onMouse) = 0;
};

}  // namespace vz
