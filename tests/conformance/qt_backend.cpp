// The conformance suite's backend: the Linux desktop through Qt (Xvfb in the tests).
#include <QApplication>
#include <QThread>

#include "backend.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_window.h"

namespace vz::conformance {
namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "conformance_tests_qt";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  return application;
}

class QtBackend : public Backend {
 public:
  QtBackend() { Application(); }
  WindowSystem& System() override { return desktop_; }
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
