#include "platform/qt/portal_screen_cast.h"

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QRandomGenerator>
#include <chrono>

#include "platform/qt/screen_cast_stream.h"

namespace vz::qt {

namespace {

const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
constexpr uint kMonitor = 1;        // a source type: a whole monitor
constexpr uint kHiddenCursor = 1;   // the pointer is not drawn in
// How long the first frame may take once the cast has started, and how
// long a shot waits for a frame newer than the one in hand.
constexpr std::chrono::milliseconds kFirstFrame{5000}, kFreshFrame{150};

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

}  // namespace

bool ScreenCastTakesShots() {
  for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')))
    if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0) return true;
  return false;
}

PortalScreenCast::PortalScreenCast() = default;

PortalScreenCast::~PortalScreenCast() { Close(); }

void PortalScreenCast::Close() {
  stream_.reset();
  if (session_.isEmpty()) return;
  QDBusConnection::sessionBus().send(QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), session_,
                                                                    QStringLiteral("org.freedesktop.portal.Session"),
                                                                    QStringLiteral("Close")));
  session_.clear();
}

PortalOutcome PortalScreenCast::Start(const QString& parentWindow) {
  QVariantMap results;
  const QString token = QStringLiteral("vizzel_cast%1").arg(QRandomGenerator::global()->generate());
  PortalOutcome outcome = requests_.Ask(kScreenCast, QStringLiteral("CreateSession"), {},
                                        {{QStringLiteral("session_handle_token"), token}}, results);
  if (outcome != PortalOutcome::Taken) return outcome;
  session_ = results.value(QStringLiteral("session_handle")).toString();
  if (session_.isEmpty()) return PortalOutcome::NoPortal;
  const QVariant session = QVariant::fromValue(QDBusObjectPath(session_));
  outcome = requests_.Ask(kScreenCast, QStringLiteral("SelectSources"), {session},
                          {{QStringLiteral("types"), kMonitor},
                           {QStringLiteral("multiple"), false},
                           {QStringLiteral("cursor_mode"), kHiddenCursor}},
                          results);
  if (outcome != PortalOutcome::Taken) return outcome;
  outcome = requests_.Ask(kScreenCast, QStringLiteral("Start"), {session, parentWindow}, {}, results);
  if (outcome != PortalOutcome::Taken) return outcome;
  uint node = 0;
  if (!FirstStream(results, node, area_)) return PortalOutcome::NoImage;
  QDBusMessage open = QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService),
                                                     QString::fromLatin1(kPortalPath), kScreenCast,
                                                     QStringLiteral("OpenPipeWireRemote"));
  open << session << QVariantMap{};
  const QDBusReply<QDBusUnixFileDescriptor> remote = QDBusConnection::sessionBus().call(open, QDBus::Block, 5000);
  if (!remote.isValid() || !remote.value().isValid()) return PortalOutcome::NoPortal;
  stream_ = std::make_unique<ScreenCastStream>(dup(remote.value().fileDescriptor()), node);
  return stream_->Connected() ? PortalOutcome::Taken : PortalOutcome::NoImage;
}

PortalOutcome PortalScreenCast::Take(const QString& parentWindow, QImage& frame, QRect& area) {
  if (ended_) return PortalOutcome::NoPortal;
  if (!stream_) {
    const PortalOutcome started = Start(parentWindow);
    if (started == PortalOutcome::Busy) return started;
    if (started != PortalOutcome::Taken) {
      ended_ = true;
      Close();
      return started;
    }
  }
  const std::uint64_t before = stream_->Frames();
  if (!stream_->Frame(frame, before, before == 0 ? kFirstFrame : kFreshFrame) &&
      !(before > 0 && stream_->Frame(frame, 0, std::chrono::milliseconds(0)))) {
    // The cast has ended (the user stopped the sharing) or gives nothing.
    ended_ = true;
    Close();
    return PortalOutcome::NoImage;
  }
  area = area_;
  return PortalOutcome::Taken;
}

}  // namespace vz::qt
