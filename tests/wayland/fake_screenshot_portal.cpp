// A desktop's screenshot portal backend, for the answers a real desktop
// gives rarely: it serves org.freedesktop.impl.portal.Screenshot on the
// session bus and answers each request as the file `mode` in its folder says
// at that moment:
//   refuse   response 2 (the user or the desktop said no)
//   cancel   response 1
//   silent   no answer at all
//   double   the pattern of the pattern window at twice the layout's size
//            (each pixel a 2 x 2 block), written to a new PNG in its folder
//   slow     the same, answered after 2.5 s (a desktop that asks the user
//            first, or takes long over a large screen)
//   late     the same, answered after 4.5 s (after a wait of 3 s)
// Usage: fake_screenshot_portal FOLDER LAYOUT_WIDTH LAYOUT_HEIGHT
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QUrl>
#include <cstdio>

class FakeScreenshot : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.impl.portal.Screenshot")
  Q_PROPERTY(uint version READ version)

 public:
  FakeScreenshot(QObject* parent, QString folder, int width, int height)
      : QDBusAbstractAdaptor(parent), folder_(std::move(folder)), width_(width), height_(height) {}
  // Version 1, as the wlroots backend: from version 2 on, the portal first
  // asks the user whether programs may take screenshots at all.
  uint version() const { return 1; }

 public slots:
  uint Screenshot(const QDBusObjectPath&, const QString&, const QString& parentWindow, const QVariantMap&,
                  const QDBusMessage& message, QVariantMap& results) {
    QFile modeFile(folder_ + "/mode");
    modeFile.open(QIODevice::ReadOnly);
    const QByteArray mode = modeFile.readAll().trimmed();
    std::fprintf(stderr, "fake portal: request %d, %s, parent window %s\n", ++requests_, mode.constData(),
                 qPrintable(parentWindow));
    if (mode == "refuse") return 2;
    if (mode == "cancel") return 1;
    if (mode == "silent") {
      message.setDelayedReply(true);  // and never answered
      return 0;
    }
    if (mode == "slow" || mode == "late") {
      message.setDelayedReply(true);
      QTimer::singleShot(mode == "slow" ? 2500 : 4500, this, [this, message] {
        QVariantMap later;
        WriteShot(later);
        QDBusConnection::sessionBus().send(message.createReply(QVariantList{0u, later}));
        std::fprintf(stderr, "fake portal: answered %s\n", qPrintable(later.value("uri").toString()));
      });
      return 0;
    }
    WriteShot(results);
    return 0;
  }

 private:
  void WriteShot(QVariantMap& results) {
    QImage image(2 * width_, 2 * height_, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int lx = x / 2, ly = y / 2;
        row[x] = qRgb(lx % 256, ly % 256, lx / 256 * 16 + ly / 256 * 4);
      }
    }
    const QString path = QStringLiteral("%1/shot-%2.png").arg(folder_).arg(requests_);
    image.save(path);
    results.insert("uri", QUrl::fromLocalFile(path).toString());
  }

  QString folder_;
  int width_, height_;
  int requests_ = 0;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) return 2;
  QObject root;
  new FakeScreenshot(&root, QDir(argv[1]).absolutePath(), atoi(argv[2]), atoi(argv[3]));
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject("/org/freedesktop/portal/desktop", &root) ||
      !bus.registerService("jp.vizzel.test.FakeScreenshotPortal")) {
    std::fprintf(stderr, "fake portal: %s\n", qPrintable(bus.lastError().message()));
    return 1;
  }
  return app.exec();
}

#include "fake_screenshot_portal.moc"
