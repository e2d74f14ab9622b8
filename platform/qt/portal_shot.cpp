/*
 * Gets a desktop shot in two steps: Take blocks in Ask until the portal answers, then TakePicture
 * loads the file named by the answer's uri.
 */
#include "platform/qt/portal_shot.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace vz::qt {

bool InWaylandSession() {
  // An empty WAYLAND_DISPLAY counts as unset, so XDG_SESSION_TYPE then decides.
  return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

PortalOutcome TakePicture(const QVariantMap& results, QImage& image) {
  const QUrl uri(results.value(QStringLiteral("uri")).toString());
  if (!uri.isLocalFile()) return PortalOutcome::NoImage;
  const QString path = uri.toLocalFile();
  if (!QFileInfo(path).isFile()) return PortalOutcome::NoImage;
  QImageReader reader(path);
  reader.setAllocationLimit(kMostPictureMegabytes);
  QImage read = reader.read();
  // After the read but before the null check, so that a file that fails to decode is removed too.
  QFile::remove(path);
  if (read.isNull()) return PortalOutcome::NoImage;
  image = std::move(read);
  return PortalOutcome::Taken;
}

PortalOutcome PortalScreenshot::Take(const QString& parentWindow, QImage& image) {
  QVariantMap results;
  const PortalOutcome outcome =
      requests_.Ask(QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"),
                    {parentWindow}, {{QStringLiteral("interactive"), false}}, results);
  // Without Taken there is no uri to read: the outcome, Busy for instance, passes through and
  // image stays untouched.
  return outcome == PortalOutcome::Taken ? TakePicture(results, image) : outcome;
}

}  // namespace vz::qt
