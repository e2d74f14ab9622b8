#include "platform/qt/portal_request.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

#include "platform/qt/capture_log.h"

namespace vz::qt {

namespace {

const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kResponse = QStringLiteral("Response");
const QString kResponseSignature = QStringLiteral("ua{sv}");
// How long the end of the program waits for answers still on their way.
constexpr int kLastAnswersMs = 1000;

// Where the portal puts the Request object of a call with this token: the
// caller's unique bus name without its colon, dots made underscores.
QString RequestPath(const QDBusConnection& bus, const QString& token) {
  QString sender = bus.baseService();
  sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
  return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

}  // namespace

const char* OutcomeText(PortalOutcome outcome) {
  switch (outcome) {
    case PortalOutcome::Taken: return "taken";
    case PortalOutcome::Refused: return "refused";
    case PortalOutcome::Cancelled: return "cancelled";
    case PortalOutcome::NoAnswer: return "no answer";
    case PortalOutcome::NoPortal: return "no portal";
    case PortalOutcome::NoImage: return "no picture";
    case PortalOutcome::Busy: return "busy";
    case PortalOutcome::Stopped: return "stopped";
  }
  return "?";
}

PortalRequests::PortalRequests() : wait_(kDefaultWait) {
  bool ok = false;
  const int seconds = qEnvironmentVariableIntValue("VIZZEL_PORTAL_WAIT", &ok);
  if (ok && seconds > 0 && seconds <= 3600) wait_ = std::chrono::seconds(seconds);
}

PortalRequests::~PortalRequests() {
  if (abandoned_.isEmpty()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Withdrawn, so that the desktop makes nothing more for them; an answer
  // already on its way is undone as it comes, for a short while.
  for (const QString& path : abandoned_)
    bus.send(QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), path, kRequest,
                                            QStringLiteral("Close")));
  QDeadlineTimer deadline(kLastAnswersMs);
  while (!abandoned_.isEmpty() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
  for (const QString& path : QStringList(abandoned_)) StopListening(path);
}

void PortalRequests::Listen(const QString& path) {
  QDBusConnection::sessionBus().connect(QString::fromLatin1(kPortalService), path, kRequest, kResponse,
                                        kResponseSignature, this, SLOT(Response(uint, QVariantMap)));
}

void PortalRequests::StopListening(const QString& path) {
  QDBusConnection::sessionBus().disconnect(QString::fromLatin1(kPortalService), path, kRequest, kResponse,
                                           kResponseSignature, this, SLOT(Response(uint, QVariantMap)));
}

void PortalRequests::Undo(const QVariantMap& results) {
  // What the answer made for no one: a file deleted, a session closed.
  const QUrl uri(results.value(QStringLiteral("uri")).toString());
  if (uri.isLocalFile() && QFileInfo(uri.toLocalFile()).isFile()) QFile::remove(uri.toLocalFile());
  const QString session = results.value(QStringLiteral("session_handle")).toString();
  if (!session.isEmpty())
    QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(
        QString::fromLatin1(kPortalService), session, QStringLiteral("org.freedesktop.portal.Session"),
        QStringLiteral("Close")));
}

void PortalRequests::Response(uint code, const QVariantMap& results) {
  const QString path = message().path();
  if (!awaited_.isEmpty() && path == awaited_ && !code_) {
    code_ = code;
    results_ = results;
    if (loop_) loop_->quit();
    return;
  }
  // The answer of a request given up: heard once, and what it made undone.
  if (!abandoned_.removeOne(path)) return;
  StopListening(path);
  qCDebug(CaptureLog) << "portal: a late answer" << code << "to" << path << "undone";
  if (code == 0) Undo(results);
}

void PortalRequests::Abandon(const QString& path) {
  // Heard from before the wait ended (the same subscription): an answer
  // already queued, or on its way, reaches Response as a late one.
  if (abandoned_.contains(path)) return;
  if (abandoned_.size() == kMostAbandoned) StopListening(abandoned_.takeFirst());
  abandoned_ << path;
}

PortalOutcome PortalRequests::Ask(const QString& interface, const QString& method, const QVariantList& arguments,
                                  QVariantMap options, QVariantMap& results, Wait wait) {
  if (busy_) return PortalOutcome::Busy;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    qCDebug(CaptureLog) << "portal: no session bus:" << bus.lastError().message();
    return PortalOutcome::NoPortal;
  }
  busy_ = true;
  code_.reset();
  results_.clear();
  // A token never used before: some portals refuse a request whose token
  // an earlier one of this connection had.
  const QString token =
      QStringLiteral("vizzel%1_%2").arg(++requests_).arg(QRandomGenerator::global()->generate());
  options.insert(QStringLiteral("handle_token"), token);
  awaited_ = RequestPath(bus, token);
  Listen(awaited_);

  QDBusMessage call =
      QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath), interface, method);
  call.setArguments(arguments);
  call << options;
  QEventLoop loop;
  loop_ = &loop;
  std::optional<QDBusError> callError;
  // The call itself is accepted at once (its answer comes later, as the
  // Request's Response); it may take as long as the wait.
  QDBusPendingCallWatcher watcher(bus.asyncCall(call, int(wait_.count())));
  QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
    const QDBusPendingReply<QDBusObjectPath> reply = watcher;
    if (reply.isError()) {
      callError = reply.error();
      loop.quit();
      return;
    }
    // A portal older than the handle tokens names another path: listen there.
    const QString named = reply.value().path();
    if (named != awaited_ && !code_) {
      StopListening(awaited_);
      awaited_ = named;
      Listen(awaited_);
    }
  });
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  if (wait == Wait::Limited) deadline.start(wait_);
  if (!code_) loop.exec(QEventLoop::ExcludeUserInputEvents);
  loop_ = nullptr;
  const QString path = std::exchange(awaited_, QString());
  busy_ = false;

  if (code_) {
    StopListening(path);
    switch (*code_) {
      case 0: results = results_; return PortalOutcome::Taken;
      case 1: qCDebug(CaptureLog) << "portal:" << interface << method << "cancelled"; return PortalOutcome::Cancelled;
      default:
        qCDebug(CaptureLog) << "portal:" << interface << method << "refused, code" << *code_;
        return PortalOutcome::Refused;
    }
  }
  if (callError && callError->type() != QDBusError::NoReply && callError->type() != QDBusError::Timeout &&
      callError->type() != QDBusError::TimedOut) {
    StopListening(path);
    qCDebug(CaptureLog) << "portal:" << interface << method << "failed:" << callError->name() << callError->message();
    return PortalOutcome::NoPortal;
  }
  // No answer in time (or the call itself not yet accepted): the request may
  // still be answered, and what it makes is then undone.
  qCDebug(CaptureLog) << "portal:" << interface << method << "not answered within" << wait_.count() << "ms"
                      << (callError ? callError->message() : QString());
  Abandon(path);
  return PortalOutcome::NoAnswer;
}

}  // namespace vz::qt
