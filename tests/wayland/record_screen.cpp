// Records what a GNOME session's screen shows, frame by frame, through
// mutter's own screen-cast service (no question asked): for each frame, its
// time and the share of its pixels that are nearly white, and the whitest
// frame kept as a picture (and the last one beside it, OUT-last.png). It
// shows what a user sees while the screenshot portal takes a shot (GNOME's
// flash), or what the screen shows at the end (a question the desktop asks).
// Usage: record_screen SECONDS OUT.png   (prints "milliseconds whiteness" lines)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "platform/qt/screen_cast_stream.h"

namespace {

double Whiteness(const QImage& frame) {
  long white = 0, all = 0;
  for (int y = 0; y < frame.height(); y += 4) {
    const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
    for (int x = 0; x < frame.width(); x += 4, ++all)
      if (qRed(row[x]) > 230 && qGreen(row[x]) > 230 && qBlue(row[x]) > 230) ++white;
  }
  return all ? double(white) / double(all) : 0;
}

// Hears the stream's PipeWire node.
class NodeHeard : public QObject {
  Q_OBJECT

 public:
  std::optional<uint> node;
  QEventLoop loop;

 public slots:
  void Added(uint id) {
    node = id;
    loop.quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) return 2;
  const int seconds = atoi(argv[1]);
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString service = "org.gnome.Mutter.ScreenCast";
  QDBusInterface cast(service, "/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast", bus);
  const QDBusReply<QDBusObjectPath> session = cast.call("CreateSession", QVariantMap{});
  QDBusInterface sessionCalls(service, session.value().path(), "org.gnome.Mutter.ScreenCast.Session", bus);
  const QDBusReply<QDBusObjectPath> stream =
      session.isValid() ? QDBusReply<QDBusObjectPath>(
                              sessionCalls.call("RecordMonitor", QString(), QVariantMap{{"cursor-mode", 1u}}))
                        : QDBusReply<QDBusObjectPath>();
  if (!stream.isValid()) {
    std::fprintf(stderr, "record_screen: no screen cast: %s %s\n", qPrintable(session.error().message()),
                 qPrintable(stream.error().message()));
    return 1;
  }
  NodeHeard heard;
  bus.connect(service, stream.value().path(), "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded",
              &heard, SLOT(Added(uint)));
  sessionCalls.call("Start");
  QTimer::singleShot(5000, &heard.loop, &QEventLoop::quit);
  if (!heard.node) heard.loop.exec();
  if (!heard.node) {
    std::fprintf(stderr, "record_screen: no PipeWire node\n");
    return 1;
  }
  vz::qt::ScreenCastStream frames(*heard.node);
  frames.RunFreely();
  std::printf("recording\n");
  std::fflush(stdout);
  QElapsedTimer clock;
  clock.start();
  QImage frame, whitest, last;
  double most = -1;
  while (clock.elapsed() < seconds * 1000) {
    if (!frames.Shot(frame, std::chrono::milliseconds(100))) {
      if (frames.Ended()) break;
      continue;
    }
    last = frame;
    const double white = Whiteness(frame);
    std::printf("%lld %.3f\n", clock.elapsed(), white);
    std::fflush(stdout);
    if (white > most) {
      most = white;
      whitest = frame;
    }
  }
  if (!whitest.isNull()) whitest.save(argv[2]);
  if (!last.isNull()) last.save(QString(argv[2]).replace(".png", "-last.png"));
  sessionCalls.call("Stop");
  return 0;
}

#include "record_screen.moc"
