// A Wayland program's window for the lens to show: every pixel has its own
// colour, named by its place (red the column's low byte, green the row's,
// blue their high bits), drawn per logical pixel, so that at an output scale
// of 2 each is a 2 x 2 block. A line "invert" on standard input inverts
// every colour, so that a new shot can be told from the old one. With
// --fullscreen it covers the whole screen (a desktop whose windows are not
// tiled); with --moving as well it is a moving picture, drawn anew and
// inverted 60 times a second (a video, a scrolling page).
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string>
#include <utility>
#include <unistd.h>

namespace {

QRgb PatternColour(int x, int y) { return qRgb(x % 256, y % 256, x / 256 * 16 + y / 256 * 4); }

class PatternWindow : public QWidget {
 public:
  PatternWindow() { setWindowTitle("pattern"); }
  void Invert() {
    inverted_ = !inverted_;
    std::swap(image_, other_);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (image_.size() != size()) {
      image_ = QImage(size(), QImage::Format_RGB32);
      for (int y = 0; y < height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < width(); ++x) row[x] = PatternColour(x, y) ^ (inverted_ ? 0xFFFFFFu : 0u);
      }
    }
    QPainter(this).drawImage(rect(), image_);
  }
  void resizeEvent(QResizeEvent*) override { image_ = other_ = QImage(); }

 private:
  QImage image_, other_;  // the pattern as shown, and the other way round when made
  bool inverted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PatternWindow window;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char line[64];
    const ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
    if (n <= 0) {
      input.setEnabled(false);
      return;
    }
    if (std::string(line, std::size_t(n)).find("invert") != std::string::npos) window.Invert();
  });
  QTimer frames;
  frames.setInterval(1000 / 60);
  QObject::connect(&frames, &QTimer::timeout, [&] { window.Invert(); });
  bool fullscreen = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--fullscreen") fullscreen = true;
    if (std::string(argv[i]) == "--moving") frames.start();
  }
  if (fullscreen)
    window.showFullScreen();
  else
    window.show();
  return app.exec();
}
