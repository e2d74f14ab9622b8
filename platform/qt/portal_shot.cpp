#include "platform/qt/portal_shot.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

namespace vz::qt {

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kDesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// Where the portal puts the Request object of a call with this token: the
// caller's unique bus name without its colon, dots made underscores.
QString RequestPath(const QDBusConnection& bus, const QString& token) {
  QString sender = bus.baseService();
  sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
  return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

std::chrono::milliseconds WaitFromEnvironment() {
  bool ok = false;
  const int seconds = qEnvironmentVariableIntValue("VIZZEL_PORTAL_WAIT", &ok);
  if (ok && seconds > 0 && seconds <= 3600) return std::chrono::seconds(seconds);
  return PortalScreenshot::kDefaultWait;
}

}  // namespace

PortalOutcome TakePicture(const QVariantMap& results, QImage& image) {
  const QUrl uri(results.value(QStringLiteral("uri")).toString());
  if (!uri.isLocalFile()) return PortalOutcome::NoImage;
  const QString path = uri.toLocalFile();
  if (!QFileInfo(path).isFile()) return PortalOutcome::NoImage;
  QImageReader reader(path);
  reader.setAllocationLimit(kMostPictureMegabytes);
  QImage read = reader.read();
  QFile::remove(path);
  if (read.isNull()) return PortalOutcome::NoImage;
  image = std::move(read);
  return PortalOutcome::Taken;
}

bool InWaylandSession() {
  return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

PortalScreenshot::PortalScreenshot() : wait_(WaitFromEnvironment()) {}

void PortalScreenshot::Response(uint code, const QVariantMap& results) {
  if (code_) return;
  code_ = code;
  results_ = results;
  if (loop_) loop_->quit();
}

void PortalScreenshot::LateResponse(uint code, const QVariantMap& results) {
  const QString path = message().path();
  if (!abandoned_.removeOne(path)) return;
  QDBusConnection::sessionBus().disconnect(kPortal, path, kRequest, QStringLiteral("Response"),
                                           QStringLiteral("ua{sv}"), this,
                                           SLOT(LateResponse(uint, QVariantMap)));
  QImage unused;
  if (code == 0) TakePicture(results, unused);  // the file deleted
}

PortalOutcome PortalScreenshot::Take(const QString& parentWindow, QImage& image) {
  if (busy_) return PortalOutcome::Busy;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return PortalOutcome::NoPortal;
  busy_ = true;
  code_.reset();
  results_.clear();
  // A token never used before: some portals refuse a request whose token
  // an earlier one of this connection had.
  const QString token =
      QStringLiteral("vizzel%1_%2").arg(++requests_).arg(QRandomGenerator::global()->generate());
  QString path = RequestPath(bus, token);
  const auto subscribe = [&](const QString& at) {
    return bus.connect(kPortal, at, kRequest, QStringLiteral("Response"), QStringLiteral("ua{sv}"), this,
                       SLOT(Response(uint, QVariantMap)));
  };
  const auto unsubscribe = [&](const QString& at) {
    bus.disconnect(kPortal, at, kRequest, QStringLiteral("Response"), QStringLiteral("ua{sv}"), this,
                   SLOT(Response(uint, QVariantMap)));
  };
  subscribe(path);

  QDBusMessage call =
      QDBusMessage::createMethodCall(kPortal, kDesktopPath, kScreenshot, QStringLiteral("Screenshot"));
  call << parentWindow
       << QVariantMap{{QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), false}};
  QEventLoop loop;
  loop_ = &loop;
  bool refusedCall = false;
  QDBusPendingCallWatcher watcher(bus.asyncCall(call, int(wait_.count())));
  QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
    const QDBusPendingReply<QDBusObjectPath> reply = watcher;
    if (reply.isError()) {
      refusedCall = true;
      loop.quit();
      return;
    }
    // A portal older than the handle tokens names another path: listen there.
    const QString named = reply.value().path();
    if (named != path && !code_) {
      unsubscribe(path);
      path = named;
      subscribe(path);
    }
  });
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  deadline.start(wait_);
  if (!code_) loop.exec(QEventLoop::ExcludeUserInputEvents);
  loop_ = nullptr;
  unsubscribe(path);
  busy_ = false;

  if (!code_) {
    if (refusedCall) return PortalOutcome::NoPortal;
    // Its answer may still come: heard, so that the file it names is
    // deleted (the oldest given up when too many are left unanswered).
    if (abandoned_.size() == kMostAbandoned)
      bus.disconnect(kPortal, abandoned_.takeFirst(), kRequest, QStringLiteral("Response"),
                     QStringLiteral("ua{sv}"), this, SLOT(LateResponse(uint, QVariantMap)));
    abandoned_ << path;
    bus.connect(kPortal, path, kRequest, QStringLiteral("Response"), QStringLiteral("ua{sv}"), this,
                SLOT(LateResponse(uint, QVariantMap)));
    return PortalOutcome::NoAnswer;
  }
  switch (*code_) {
    case 0: return TakePicture(results_, image);
    case 1: return PortalOutcome::Cancelled;
    default: return PortalOutcome::Refused;
  }
}

}  // namespace vz::qt
