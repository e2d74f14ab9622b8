// Types and clicks on a GNOME session as a person would, through mutter's
// own remote-desktop service (a headless session has no keyboard or mouse
// of its own), for the desktop's own windows (its questions) that no X tool
// reaches. Each line on standard input is either a list of X key symbols,
// pressed in order and let go in reverse ("Alt_L s" is Alt+S), or
// "click X Y": the pointer to (X, Y) on the screen and the left button,
// "move X Y": the pointer there alone, or "press" and "release": the left
// button alone (a drag).
// Usage: desktop_keys   (prints "ready" once it can type)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QSocketNotifier>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <unistd.h>

#include <X11/keysym.h>

namespace {

constexpr int kLeftButton = 0x110;  // BTN_LEFT

uint KeySym(const QString& name) {
  static const struct {
    const char* name;
    uint sym;
  } kKeys[] = {{"Alt_L", XK_Alt_L},   {"Control_L", XK_Control_L}, {"Shift_L", XK_Shift_L},
               {"Return", XK_Return}, {"Escape", XK_Escape},       {"Tab", XK_Tab},
               {"space", XK_space},   {"Down", XK_Down},           {"Up", XK_Up}};
  for (const auto& k : kKeys)
    if (name == QLatin1String(k.name)) return k.sym;
  return name.size() == 1 ? uint(name.at(0).toLatin1()) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString service = "org.gnome.Mutter.RemoteDesktop";
  QDBusInterface desktop(service, "/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop", bus);
  const QDBusReply<QDBusObjectPath> session = desktop.call("CreateSession");
  if (!session.isValid()) {
    std::fprintf(stderr, "desktop_keys: %s\n", qPrintable(session.error().message()));
    return 1;
  }
  QDBusInterface keys(service, session.value().path(), "org.gnome.Mutter.RemoteDesktop.Session", bus);
  // A screen cast of the same session's monitor: the pointer is put on it
  // at absolute places (relative moves are accelerated).
  const QString id = keys.property("SessionId").toString();
  QDBusInterface casts("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
                       "org.gnome.Mutter.ScreenCast", bus);
  const QDBusReply<QDBusObjectPath> cast =
      casts.call("CreateSession", QVariantMap{{"remote-desktop-session-id", id}});
  QDBusInterface castCalls("org.gnome.Mutter.ScreenCast", cast.value().path(),
                           "org.gnome.Mutter.ScreenCast.Session", bus);
  const QDBusReply<QDBusObjectPath> stream = castCalls.call("RecordMonitor", QString(), QVariantMap{});
  if (!stream.isValid()) {
    std::fprintf(stderr, "desktop_keys: no monitor to point on: %s %s\n", qPrintable(cast.error().message()),
                 qPrintable(stream.error().message()));
    return 1;
  }
  const QDBusObjectPath monitor = stream.value();
  const QDBusMessage started = keys.call("Start");
  if (started.type() == QDBusMessage::ErrorMessage) {
    std::fprintf(stderr, "desktop_keys: %s\n", qPrintable(started.errorMessage()));
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char chunk[256];
    const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) return app.quit();
    pending.append(chunk, int(n));
    for (int end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
      const QStringList names = QString::fromLatin1(pending.left(end)).split(' ', Qt::SkipEmptyParts);
      if (names.size() == 3 && (names[0] == QLatin1String("click") || names[0] == QLatin1String("move"))) {
        const QDBusMessage moved = keys.call("NotifyPointerMotionAbsolute", monitor.path(),
                                             names[1].toDouble(), names[2].toDouble());
        if (moved.type() == QDBusMessage::ErrorMessage)
          std::fprintf(stderr, "desktop_keys: %s\n", qPrintable(moved.errorMessage()));
        if (names[0] == QLatin1String("click")) {
          keys.call("NotifyPointerButton", kLeftButton, true);
          keys.call("NotifyPointerButton", kLeftButton, false);
        }
        std::printf("%s %s %s\n", names[0] == QLatin1String("click") ? "clicked" : "moved",
                    qPrintable(names[1]), qPrintable(names[2]));
        std::fflush(stdout);
        continue;
      }
      if (names.size() == 1 && (names[0] == QLatin1String("press") || names[0] == QLatin1String("release"))) {
        keys.call("NotifyPointerButton", kLeftButton, names[0] == QLatin1String("press"));
        std::printf("%sd\n", qPrintable(names[0]));
        std::fflush(stdout);
        continue;
      }
      for (const QString& name : names) keys.call("NotifyKeyboardKeysym", KeySym(name), true);
      for (auto it = names.rbegin(); it != names.rend(); ++it)
        keys.call("NotifyKeyboardKeysym", KeySym(*it), false);
      std::printf("typed %s\n", qPrintable(names.join(' ')));
      std::fflush(stdout);
    }
  });
  const int rc = app.exec();
  keys.call("Stop");
  return rc;
}
