#include "platform/qt/portal_request.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

namespace vz::qt {

namespace {

const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kResponse = QStringLiteral("Response");
const QString kResponseSignature = QStringLiteral("ua{sv}");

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
  return PortalRequests::kDefaultWait;
}

}  // namespace

PortalRequests::PortalRequests() : wait_(WaitFromEnvironment()) {}

void PortalRequests::Response(uint code, const QVariantMap& results) {
  if (code_) return;
  code_ = code;
  results_ = results;
  if (loop_) loop_->quit();
}

void PortalRequests::LateResponse(uint code, const QVariantMap& results) {
  const QString path = message().path();
  if (!abandoned_.removeOne(path)) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.disconnect(QString::fromLatin1(kPortalService), path, kRequest, kResponse, kResponseSignature, this,
                 SLOT(LateResponse(uint, QVariantMap)));
  if (code != 0) return;
  // What the answer made for no one: a file deleted, a session closed.
  const QUrl uri(results.value(QStringLiteral("uri")).toString());
  if (uri.isLocalFile() && QFileInfo(uri.toLocalFile()).isFile()) QFile::remove(uri.toLocalFile());
  const QString session = results.value(QStringLiteral("session_handle")).toString();
  if (!session.isEmpty())
    bus.send(QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), session,
                                            QStringLiteral("org.freedesktop.portal.Session"),
                                            QStringLiteral("Close")));
}

PortalOutcome PortalRequests::Ask(const QString& interface, const QString& method, const QVariantList& arguments,
                                  QVariantMap options, QVariantMap& results) {
  if (busy_) return PortalOutcome::Busy;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return PortalOutcome::NoPortal;
  const QString portal = QString::fromLatin1(kPortalService);
  busy_ = true;
  code_.reset();
  results_.clear();
  // A token never used before: some portals refuse a request whose token
  // an earlier one of this connection had.
  const QString token =
      QStringLiteral("vizzel%1_%2").arg(++requests_).arg(QRandomGenerator::global()->generate());
  options.insert(QStringLiteral("handle_token"), token);
  QString path = RequestPath(bus, token);
  const auto subscribe = [&](const QString& at) {
    return bus.connect(portal, at, kRequest, kResponse, kResponseSignature, this,
                       SLOT(Response(uint, QVariantMap)));
  };
  const auto unsubscribe = [&](const QString& at) {
    bus.disconnect(portal, at, kRequest, kResponse, kResponseSignature, this, SLOT(Response(uint, QVariantMap)));
  };
  subscribe(path);

  QDBusMessage call = QDBusMessage::createMethodCall(portal, QString::fromLatin1(kPortalPath), interface, method);
  call.setArguments(arguments);
  call << options;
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
    // Its answer may still come: heard, so that what it makes is undone
    // (the oldest given up when too many are left unanswered).
    if (abandoned_.size() == kMostAbandoned)
      bus.disconnect(portal, abandoned_.takeFirst(), kRequest, kResponse, kResponseSignature, this,
                     SLOT(LateResponse(uint, QVariantMap)));
    abandoned_ << path;
    bus.connect(portal, path, kRequest, kResponse, kResponseSignature, this, SLOT(LateResponse(uint, QVariantMap)));
    return PortalOutcome::NoAnswer;
  }
  switch (*code_) {
    case 0: results = results_; return PortalOutcome::Taken;
    case 1: return PortalOutcome::Cancelled;
    default: return PortalOutcome::Refused;
  }
}

}  // namespace vz::qt
