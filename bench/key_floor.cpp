// The floor of the felt speed of a key: the least a Qt program does for an
// arrow key that moves its window, measured as the lens is (x11_key_latency).
// A window of the lens's client size (at a preset: the size given) that
// moves by one pixel on Right and Left and paints itself one plain colour,
// another at each press.
//   key_floor [width height]      default 292 173
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

namespace {

class FloorWindow : public QWidget {
 public:
  FloorWindow(int width, int height) {
    setWindowTitle("key floor");
    setFixedSize(width, height);
    move(260, 180);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int step = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
    if (step == 0) return QWidget::keyPressEvent(event);
    move(pos() + QPoint(step, 0));
    odd_ = !odd_;
    update();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), odd_ ? QColor(200, 40, 40) : QColor(40, 40, 200));
  }

 private:
  bool odd_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FloorWindow window(argc > 2 ? std::atoi(argv[1]) : 292, argc > 2 ? std::atoi(argv[2]) : 173);
  window.show();
  return app.exec();
}
