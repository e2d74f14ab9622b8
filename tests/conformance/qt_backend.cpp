// The conformance suite's backend: the Linux desktop through Qt (Xvfb in the tests).
#include <QApplication>
#include <csignal>
#include <cstdlib>
#include <QKeyEvent>
#include <QTimer>
#include <cctype>
#include <QThread>

#include "backend.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_window.h"

namespace vz::conformance {
namespace {

class QtBackend : public Backend {
 public:
  // The application is made by the test program's main, on its stack: a
  // static one would be destroyed after what Qt cleans up at exit.
  WindowSystem& System() override { return desktop_; }
  void TypeIntoNextModal(const std::string& keys) override {
    // Key events for whatever popup or modal box is up when each comes due;
    // a menu's or a box's own event loop runs the timers.
    int due = 200;
    for (char k : keys) {
      QTimer::singleShot(due, [k] {
        QWidget* target = QApplication::activePopupWidget();
        if (!target) target = QApplication::activeModalWidget();
        if (!target) return;
        if (QWidget* focus = target->focusWidget(); focus && !QApplication::activePopupWidget()) target = focus;
        const int key = k == '\r' ? Qt::Key_Return : k == '\x1b' ? Qt::Key_Escape : std::toupper(k);
        const QString text = k == '\r' || k == '\x1b' ? QString() : QString(QChar(k));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
      });
      due += 150;
    }
  }
  void PauseWindowManager(bool paused) override {
    // The test command names the manager it started.
    if (const char* pid = std::getenv("VIZZEL_WM_PID")) ::kill(pid_t(std::atol(pid)), paused ? SIGSTOP : SIGCONT);
  }
  void LetTimePass(int milliseconds) override {
    QThread::msleep(unsigned(milliseconds));
    desktop_.ProcessMessages();
  }
  bool ShapeContains(NativeWindow& window, Point p) override {
    auto& w = static_cast<QtWindow&>(window);
    const QRegion mask = w.mask();
    if (mask.isEmpty()) return true;
    const QRect outer = w.frameGeometry(), inner = w.geometry();
    return mask.contains(QPoint(p.x - (inner.x() - outer.x()), p.y - (inner.y() - outer.y())));
  }
  bool IsForeground(NativeWindow& window) override {
    for (int i = 0; i < 50 && QApplication::activeWindow() != static_cast<QtWindow*>(&window); ++i) {
      QThread::msleep(10);
      desktop_.ProcessMessages();
    }
    return QApplication::activeWindow() == static_cast<QtWindow*>(&window);
  }

 private:
  QtDesktop desktop_;
};

}  // namespace

std::unique_ptr<Backend> MakeBackend() { return std::make_unique<QtBackend>(); }

}  // namespace vz::conformance
