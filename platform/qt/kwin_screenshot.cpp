#include "platform/qt/kwin_screenshot.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/qt/capture_log.h"

namespace vz::qt {

namespace {

const QString kService = QStringLiteral("org.kde.KWin");
const QString kPath = QStringLiteral("/org/kde/KWin/ScreenShot2");
const QString kInterface = QStringLiteral("org.kde.KWin.ScreenShot2");
// How long the pixels may take to come.
constexpr int kWaitMs = 10000;
// The largest picture read (the desktop of three 8K screens is 398 MB).
constexpr qint64 kMostBytes = qint64(1024) * 1024 * 1024;

// A descriptor closed when it goes.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

// Fills `size` bytes at `into` from the pipe, until the deadline.
bool ReadAll(int fd, char* into, qint64 size, const QDeadlineTimer& deadline) {
  qint64 got = 0;
  while (got < size) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
    if (ready == 0) return false;
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    const ssize_t n = read(fd, into + got, std::size_t(size - got));
    if (n == 0) return false;  // ended early
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    got += n;
  }
  return true;
}

}  // namespace

bool KWinTakesShots() {
  for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')))
    if (desktop.compare(QLatin1String("KDE"), Qt::CaseInsensitive) == 0) return true;
  return false;
}

PortalOutcome KWinScreenshot::Take(QImage& image) {
  if (unavailable_) return PortalOutcome::NoPortal;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    qCDebug(CaptureLog) << "kwin: no pipe:" << std::strerror(errno);
    return PortalOutcome::NoImage;
  }
  Descriptor reading{ends[0]};
  // A larger pipe, where the system allows: fewer hand-overs between
  // KWin's writing thread and this reading one.
  fcntl(ends[0], F_SETPIPE_SZ, 1 << 20);
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CaptureWorkspace"));
  call << QVariantMap{{QStringLiteral("include-cursor"), false}, {QStringLiteral("native-resolution"), false}}
       << QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]));
  close(ends[1]);  // (the message holds a copy of its own)
  // KWin answers at once with what the pixels are, then writes them from a
  // thread of its own.
  const QDBusReply<QVariantMap> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kWaitMs);
  call = QDBusMessage();
  if (!reply.isValid()) {
    qCDebug(CaptureLog) << "kwin: CaptureWorkspace failed:" << reply.error().name() << reply.error().message();
    // Not allowed to this program, or no such service: the portal from now on.
    unavailable_ = true;
    return reply.error().type() == QDBusError::AccessDenied ||
                   reply.error().name().contains(QLatin1String("NoAuthorized"))
               ? PortalOutcome::Refused
               : PortalOutcome::NoPortal;
  }
  const QVariantMap results = reply.value();
  const int width = results.value(QStringLiteral("width")).toInt();
  const int height = results.value(QStringLiteral("height")).toInt();
  const qint64 stride = results.value(QStringLiteral("stride")).toLongLong();
  const int format = results.value(QStringLiteral("format")).toInt();
  if (results.value(QStringLiteral("type")).toString() != QLatin1String("raw") || width <= 0 || height <= 0 ||
      stride < qint64(width) * 4 || stride * height > kMostBytes ||
      (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
       format != QImage::Format_ARGB32_Premultiplied)) {
    qCDebug(CaptureLog) << "kwin: a picture this program does not read:" << results;
    return PortalOutcome::NoImage;
  }
  // Read straight into the picture kept from the last shot, row by row
  // where KWin's rows are longer than the picture's.
  if (pixels_.width() != width || pixels_.height() != height) pixels_ = QImage(width, height, QImage::Format_RGB32);
  if (pixels_.isNull()) return PortalOutcome::NoImage;
  const QDeadlineTimer deadline(kWaitMs);
  const qint64 row = qint64(width) * 4;
  bool read = true;
  if (stride == pixels_.bytesPerLine()) {
    read = ReadAll(reading.fd, reinterpret_cast<char*>(pixels_.bits()), stride * height, deadline);
  } else {
    QByteArray padding(int(stride - row), 0);
    for (int y = 0; y < height && read; ++y)
      read = ReadAll(reading.fd, reinterpret_cast<char*>(pixels_.scanLine(y)), row, deadline) &&
             (padding.isEmpty() || ReadAll(reading.fd, padding.data(), padding.size(), deadline));
  }
  if (!read) {
    qCDebug(CaptureLog) << "kwin: the pixels did not all come";
    return PortalOutcome::NoImage;
  }
  image = pixels_;  // (shared until the next shot writes it again)
  return PortalOutcome::Taken;
}

}  // namespace vz::qt
