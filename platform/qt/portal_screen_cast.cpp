#include "platform/qt/portal_screen_cast.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QRandomGenerator>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/qt/capture_log.h"
#include "platform/qt/screen_cast_stream.h"

namespace vz::qt {

namespace {

const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");
constexpr uint kMonitor = 1;        // a source type: a whole monitor
constexpr uint kHiddenCursor = 1;   // the pointer is not drawn in
constexpr uint kUntilRevoked = 2;   // a permission kept until the user revokes it
// The portal's version from which a cast's permission may be kept.
constexpr uint kPersistingVersion = 4;
// How long a shot waits for a frame of the screen as it is now: the first
// once the cast has started, and the next ones from an idle stream.
constexpr std::chrono::milliseconds kFirstFrame{5000}, kNextFrame{2000};

// The first stream of a Start's answer: its PipeWire node and the part of
// the layout it shows.
bool FirstStream(const QVariantMap& results, uint& node, QRect& area) {
  const QVariant streams = results.value(QStringLiteral("streams"));
  if (!streams.canConvert<QDBusArgument>()) return false;
  const QDBusArgument list = streams.value<QDBusArgument>();
  list.beginArray();
  bool found = false;
  while (!list.atEnd() && !found) {
    QVariantMap properties;
    list.beginStructure();
    list >> node >> properties;
    list.endStructure();
    found = true;
    const auto pair = [&](const char* key) {
      int a = 0, b = 0;
      const QVariant value = properties.value(QString::fromLatin1(key));
      if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument ab = value.value<QDBusArgument>();
        ab.beginStructure();
        ab >> a >> b;
        ab.endStructure();
      }
      return QPoint(a, b);
    };
    const QPoint at = pair("position"), size = pair("size");
    area = size.x() > 0 && size.y() > 0 ? QRect(at, QSize(size.x(), size.y())) : QRect();
  }
  list.endArray();
  return found;
}

// The ScreenCast portal's version, 0 when it cannot be read.
uint PortalVersion() {
  QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService),
                                                    QString::fromLatin1(kPortalPath),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get << kScreenCast << QStringLiteral("version");
  const QDBusReply<QDBusVariant> reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 5000);
  return reply.isValid() ? reply.value().variant().toUInt() : 0;
}

}  // namespace

bool ScreenCastTakesShots() {
  for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')))
    if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0) return true;
  return false;
}

PortalScreenCast::PortalScreenCast(RestoreToken token) : token_(std::move(token)) {}

PortalScreenCast::~PortalScreenCast() { Close(); }

void PortalScreenCast::SessionClosed() {
  qCDebug(CaptureLog) << "screen cast: the desktop closed the session" << session_;
  closedByDesktop_ = true;
}

void PortalScreenCast::Close() {
  stream_.reset();
  if (session_.isEmpty()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.disconnect(QString::fromLatin1(kPortalService), session_, kSession, QStringLiteral("Closed"), this,
                 SLOT(SessionClosed()));
  if (!closedByDesktop_)
    bus.send(QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), session_, kSession,
                                            QStringLiteral("Close")));
  session_.clear();
  closedByDesktop_ = false;
}

PortalOutcome PortalScreenCast::Start(const QString& parentWindow) {
  QVariantMap results;
  const QString handle = QStringLiteral("vizzel_cast%1").arg(QRandomGenerator::global()->generate());
  PortalOutcome outcome = requests_.Ask(kScreenCast, QStringLiteral("CreateSession"), {},
                                        {{QStringLiteral("session_handle_token"), handle}}, results);
  if (outcome != PortalOutcome::Taken) return outcome;
  session_ = results.value(QStringLiteral("session_handle")).toString();
  if (session_.isEmpty()) {
    qCDebug(CaptureLog) << "screen cast: CreateSession named no session";
    return PortalOutcome::NoPortal;
  }
  QDBusConnection::sessionBus().connect(QString::fromLatin1(kPortalService), session_, kSession,
                                        QStringLiteral("Closed"), this, SLOT(SessionClosed()));
  const QVariant session = QVariant::fromValue(QDBusObjectPath(session_));
  QVariantMap sources{{QStringLiteral("types"), kMonitor},
                      {QStringLiteral("multiple"), false},
                      {QStringLiteral("cursor_mode"), kHiddenCursor}};
  const uint version = PortalVersion();
  QString kept = version >= kPersistingVersion ? token_.Load() : QString();
  if (version >= kPersistingVersion) {
    sources.insert(QStringLiteral("persist_mode"), kUntilRevoked);
    if (!kept.isEmpty()) sources.insert(QStringLiteral("restore_token"), kept);
  }
  qCDebug(CaptureLog) << "screen cast: portal version" << version << (kept.isEmpty() ? "no token kept" : "a token kept");
  outcome = requests_.Ask(kScreenCast, QStringLiteral("SelectSources"), {session}, sources, results);
  if (outcome == PortalOutcome::NoPortal && !kept.isEmpty()) {
    // A token the portal will not read (a damaged file): forgotten, and the
    // user asked again.
    token_.Save(QString());
    kept.clear();
    sources.remove(QStringLiteral("restore_token"));
    outcome = requests_.Ask(kScreenCast, QStringLiteral("SelectSources"), {session}, sources, results);
  }
  if (outcome != PortalOutcome::Taken) return outcome;
  // The desktop may ask the user which screen to share: as long as the user
  // reads its question.
  outcome = requests_.Ask(kScreenCast, QStringLiteral("Start"), {session, parentWindow}, {}, results,
                          PortalRequests::Wait::UntilAnswered);
  // A token is good for one start: the new one replaces it, and a cast not
  // started leaves none.
  if (version >= kPersistingVersion && (!kept.isEmpty() || outcome == PortalOutcome::Taken))
    token_.Save(outcome == PortalOutcome::Taken ? results.value(QStringLiteral("restore_token")).toString() : QString());
  if (outcome != PortalOutcome::Taken) return outcome;
  uint node = 0;
  if (!FirstStream(results, node, area_)) {
    qCDebug(CaptureLog) << "screen cast: Start named no stream";
    return PortalOutcome::NoImage;
  }
  qCDebug(CaptureLog) << "screen cast: started, node" << node << "showing" << area_;
  QDBusMessage open = QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService),
                                                     QString::fromLatin1(kPortalPath), kScreenCast,
                                                     QStringLiteral("OpenPipeWireRemote"));
  open << session << QVariantMap{};
  const QDBusReply<QDBusUnixFileDescriptor> remote = QDBusConnection::sessionBus().call(open, QDBus::Block, 5000);
  if (!remote.isValid() || !remote.value().isValid()) {
    qCDebug(CaptureLog) << "screen cast: OpenPipeWireRemote failed:" << remote.error().message();
    return PortalOutcome::NoPortal;
  }
  // A copy of our own, not inherited by the programs this one starts (the
  // viewer of a saved file).
  const int descriptor = fcntl(remote.value().fileDescriptor(), F_DUPFD_CLOEXEC, 3);
  if (descriptor < 0) {
    qCDebug(CaptureLog) << "screen cast: PipeWire's descriptor not copied:" << std::strerror(errno);
    return PortalOutcome::NoImage;
  }
  stream_ = std::make_unique<ScreenCastStream>(descriptor, node);
  return stream_->Connected() ? PortalOutcome::Taken : PortalOutcome::NoImage;
}

PortalOutcome PortalScreenCast::Take(const QString& parentWindow, QImage& frame, QRect& area) {
  if (refused_) return PortalOutcome::NoPortal;
  if (stream_ && (closedByDesktop_ || stream_->Ended())) {
    // Found ended: this shot fails, and the next one starts a new cast.
    qCDebug(CaptureLog) << "screen cast: the cast has ended" << (closedByDesktop_ ? "(session closed)" : "(stream ended)");
    Close();
    return PortalOutcome::Stopped;
  }
  bool first = false;
  if (!stream_) {
    const PortalOutcome started = Start(parentWindow);
    if (started == PortalOutcome::Busy) return started;
    if (started != PortalOutcome::Taken) {
      qCDebug(CaptureLog) << "screen cast: not started:" << OutcomeText(started);
      // Refused, cancelled, unanswered or not offered: the desktop's
      // screenshots from now on.
      refused_ = true;
      Close();
      return started;
    }
    first = true;
  }
  if (!stream_->Shot(frame, first ? kFirstFrame : kNextFrame)) {
    // The cast gives nothing: never the last frame served as the screen now.
    Close();
    return PortalOutcome::Stopped;
  }
  area = area_;
  return PortalOutcome::Taken;
}

}  // namespace vz::qt
