// Takes a picture of the desktop through its screenshot portal, as any
// program may, and copies it to a file of the test's (deleting the portal's
// own): the reference the lens's view is held to.
// Usage: portal_picture OUT.png
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QUrl>
#include <cstdio>

class Answer : public QObject {
  Q_OBJECT

 public:
  // Stays 99 until a Response arrives, so a timeout cannot pass for success, which is 0.
  uint code = 99;
  QString uri;
  QEventLoop loop;

 public slots:
  void Response(uint c, const QVariantMap& results) {
    code = c;
    uri = results.value("uri").toString();
    loop.quit();
  }
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString token = "reference";
  // The portal builds the request path from the caller's unique bus name without its colon and
  // with dots as underscores: ":1.42" gives "1_42". That makes the path known before the call.
  QString sender = bus.baseService().mid(1).replace('.', '_');
  const QString path = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
  Answer answer;
  // Connected ahead of the call, since the portal may answer before a later subscription takes
  // hold.
  bus.connect("org.freedesktop.portal.Desktop", path, "org.freedesktop.portal.Request", "Response", &answer,
              SLOT(Response(uint, QVariantMap)));
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                                     "org.freedesktop.portal.Screenshot", "Screenshot");
  // The token has to equal the last part of the path subscribed to above.
  call << QString() << QVariantMap{{"handle_token", token}, {"interactive", false}};
  const QDBusReply<QDBusObjectPath> request = bus.call(call);
  if (!request.isValid()) {
    std::fprintf(stderr, "portal_picture: %s\n", qPrintable(request.error().message()));
    return 1;
  }
  // Ends the wait after 30 seconds if no Response comes, leaving code at 99.
  QTimer::singleShot(30000, &answer.loop, &QEventLoop::quit);
  answer.loop.exec();
  const QString file = QUrl(answer.uri).toLocalFile();
  // The image is decoded into memory here, so the portal's file can be removed before the copy is
  // saved.
  const QImage picture(file);
  QFile::remove(file);
  if (answer.code != 0 || picture.isNull() || !picture.save(argv[1])) {
    std::fprintf(stderr, "portal_picture: answer %u, %s\n", answer.code, qPrintable(answer.uri));
    return 1;
  }
  return 0;
}

#include "portal_picture.moc"
