// The conformance suite's backend: the Linux desktop through Qt (Xvfb in the tests).
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdlib>
#include <QGuiApplication>
#include <QWindow>
#include <QTimer>
#include <cctype>
#include <QThread>

#include "backend.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/desktop_coordinates.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/window_shape.h"
#include "platform/qt/x11.h"
#include "tests/qt/x_input.h"

namespace vz::conformance {
namespace {

class QtBackend : public Backend {
 public:
  QtBackend() {
    QObject::connect(&typist_, &QTimer::timeout, [this] { TypeNext(); });
  }
  // The application is made by the test program's main, on its stack: a
  // static one would be destroyed after what Qt cleans up at exit.
  WindowSystem& System() override { return desktop_; }
  void TypeIntoNextModal(const std::string& keys) override {
    // Real key presses, once the menu is up or the box has the keyboard; a
    // menu's or a box's own event loop runs the timer.
    pending_ = keys;
    waitedMs_ = 0;
    typing_ = false;
    typist_.start(kPollMs);
  }
  void PressKeys(NativeWindow& window, const std::vector<int>& keys) override {
    auto& w = static_cast<QtWindow&>(window);
    for (int i = 0; i < 100 && QGuiApplication::focusWindow() != w.windowHandle(); ++i) LetTimePass(10);
    for (int key : keys) {
      qt::test::TypeKey(qt::x11::Connection(), key);
      LetTimePass(30);
    }
    LetTimePass(100);
  }
  void SizeAsTheUserDoes(NativeWindow& window, Rect outer) override {
    auto& w = static_cast<QtWindow&>(window);
    xcb_connection_t* c = qt::x11::Connection();
    const auto id = xcb_window_t(w.winId());
    // The client the outer rectangle holds (inside the design's frame),
    // whatever frame the window manager draws around it.
    const QPoint at = qt::FromDesktop({outer.left + kDesignFrame.left, outer.top + kDesignFrame.top});
    const auto width = std::uint32_t(outer.Width() - kDesignFrame.Width());
    const auto height = std::uint32_t(outer.Height() - kDesignFrame.Height());
    const xcb_atom_t moveResize = qt::x11::Atom(c, "_NET_MOVERESIZE_WINDOW");
    if (qt::x11::ManagerSupports(c, moveResize)) {
      // As a pager asks the window manager, which holds it to the size hints;
      // the place is the client's own (static gravity).
      xcb_client_message_event_t message{};
      message.response_type = XCB_CLIENT_MESSAGE;
      message.format = 32;
      message.window = id;
      message.type = moveResize;
      constexpr std::uint32_t kStatic = 10, kAllFour = 0xF00, kFromPager = 2u << 12;
      message.data.data32[0] = kStatic | kAllFour | kFromPager;
      message.data.data32[1] = std::uint32_t(at.x());
      message.data.data32[2] = std::uint32_t(at.y());
      message.data.data32[3] = width;
      message.data.data32[4] = height;
      xcb_send_event(c, 0, qt::x11::Screen(c)->root,
                     XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                     reinterpret_cast<const char*>(&message));
    } else {
      // No window manager: the window system itself changes it.
      const std::uint32_t values[] = {std::uint32_t(at.x()), std::uint32_t(at.y()), width, height};
      xcb_configure_window(
          c, id,
          XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
          values);
    }
    xcb_flush(c);
    LetTimePass(300);
  }
  std::string PathOf(const std::string& name) override {
    return (Folder() + "/" + QString::fromStdString(name)).toStdString();
  }
  void PutFile(const std::string& name, const std::string& bytes, bool readOnly) override {
    QFile file(QString::fromStdString(PathOf(name)));
    file.open(QIODevice::WriteOnly);
    file.write(bytes.data(), qint64(bytes.size()));
    file.close();
    if (readOnly)
      file.setPermissions(QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
  }
  std::string BytesOf(const std::string& name) override {
    QFile file(QString::fromStdString(PathOf(name)));
    if (!file.open(QIODevice::ReadOnly)) return "(none)";
    return file.readAll().toStdString();
  }
  std::vector<std::string> FolderContents() override {
    std::vector<std::string> names;
    for (const QString& name :
         QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
      names.push_back(name.toStdString());
    return names;
  }
  std::shared_ptr<void> HoldAgainstReplacing(const std::string& name) override {
    // The immutable attribute: nothing may change, replace or remove the
    // file (root only, on file systems that have it).
    auto path = std::make_shared<std::string>(PathOf(name));
    if (!SetImmutable(*path, true)) return nullptr;
    return std::shared_ptr<void>(path.get(), [path](void*) { SetImmutable(*path, false); });
  }
  void RightButton(NativeWindow&, Point screen, bool down) override {
    xcb_connection_t* c = qt::x11::Connection();
    qt::test::MovePointer(c, qt::FromDesktop(screen));
    LetTimePass(50);
    qt::test::MouseButton(c, 3, down);
    LetTimePass(150);
  }
  void PauseWindowManager(bool paused) override {
    // The test command names the manager it started.
    if (const char* pid = std::getenv("VIZZEL_WM_PID"))
      ::kill(pid_t(std::atol(pid)), paused ? SIGSTOP : SIGCONT);
  }
  bool NoticeLate(NativeWindow& window, Point clientOrigin, Size client) override {
    // As a window manager tells a client where it is: a synthetic configure
    // notice, its place on the screen.
    auto& w = static_cast<QtWindow&>(window);
    xcb_connection_t* c = qt::x11::Connection();
    const auto id = xcb_window_t(w.winId());
    const QPoint at = qt::FromDesktop(clientOrigin);
    xcb_configure_notify_event_t notice{};
    notice.response_type = XCB_CONFIGURE_NOTIFY;
    notice.event = id;
    notice.window = id;
    notice.x = std::int16_t(at.x());
    notice.y = std::int16_t(at.y());
    notice.width = std::uint16_t(client.width);
    notice.height = std::uint16_t(client.height);
    xcb_send_event(c, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notice));
    xcb_flush(c);
    return true;
  }
  void LetTimePass(int milliseconds) override {
    QThread::msleep(unsigned(milliseconds));
    desktop_.ProcessMessages();
  }
  bool ShapeContains(NativeWindow& window, Point p) override {
    // What the X server draws: the window manager's frame's shape where it
    // framed the window, and the window's own inside it; the point, given
    // on the design's frame, laid on the real one as the shape is.
    auto& w = static_cast<QtWindow&>(window);
    xcb_connection_t* c = qt::x11::Connection();
    const auto self = xcb_window_t(w.winId());
    const xcb_window_t frame = qt::x11::FrameOf(c, self);
    const QMargins real = qt::RealFrameOf(c, self);
    const QPoint at = qt::OnRealFrame(Rect::FromSize(p.x, p.y, 1, 1), real, w.size()).topLeft();
    if (frame != self && !qt::x11::ShapeOf(c, frame).contains(at)) return false;
    const QPoint inClient = at - QPoint(real.left(), real.top());
    if (!QRect(QPoint(0, 0), w.size()).contains(inClient)) return frame != self;  // the frame itself
    return qt::x11::ShapeOf(c, self).contains(inClient);
  }
  bool IsForeground(NativeWindow& window) override {
    for (int i = 0; i < 50 && QApplication::activeWindow() != static_cast<QtWindow*>(&window); ++i) {
      QThread::msleep(10);
      desktop_.ProcessMessages();
    }
    return QApplication::activeWindow() == static_cast<QtWindow*>(&window);
  }

 private:
  static bool SetImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }
  // The suite's file folder beside the test program, emptied when the
  // backend is made.
  QString Folder() {
    if (!folder_.isEmpty()) return folder_;
    folder_ = QCoreApplication::applicationDirPath() + "/contract_files";
    QDir(folder_).removeRecursively();
    QDir().mkpath(folder_);
    return folder_;
  }
  QString folder_;
  // Whether the next modal is up to take keys: a menu shown, or a box with
  // the keyboard.
  static bool ModalReady() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->isVisible();
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->windowHandle() == QGuiApplication::focusWindow();
  }
  void TypeNext() {
    if (pending_.empty()) return typist_.stop();
    if (!typing_ && !ModalReady() && (waitedMs_ += kPollMs) < kLongestWaitMs) return;
    typing_ = true;
    const char k = pending_.front();
    pending_.erase(0, 1);
    qt::test::TypeKey(qt::x11::Connection(), k == '\r'     ? vk::Return
                                             : k == '\x1b' ? vk::Escape
                                                           : std::toupper(static_cast<unsigned char>(k)));
    // The next key after a person's pause, to whatever popup or box is up then.
    typist_.start(kKeyGapMs);
  }
  static constexpr int kPollMs = 10, kKeyGapMs = 150, kLongestWaitMs = 5000;

  QtDesktop desktop_;
  std::string pending_;
  int waitedMs_ = 0;
  bool typing_ = false;
  QTimer typist_;
};

}  // namespace

std::unique_ptr<Backend> MakeBackend() { return std::make_unique<QtBackend>(); }

}  // namespace vz::conformance
