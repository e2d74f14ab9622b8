/*
 * Finds where the screen cast's token is kept, reads it back and replaces it. The constructor
 * settles the path once from the environment, and Load() and Save() both work on that path. Both
 * hold the token to the same length and character rules, so what Save() accepts Load() can return.
 */
#include "platform/qt/restore_token.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/qt/capture_log.h"

namespace vz::qt {

namespace {

// A token is short printable text; anything else in the file is not one.
constexpr qint64 kLongestToken = 4096;

bool Printable(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 0x21 || c.unicode() > 0x7E) return false;
  return !text.isEmpty();
}

}  // namespace

RestoreToken::RestoreToken() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  // An unset or relative XDG_STATE_HOME falls back to HOME. With neither, path_ stays empty:
  // Load() then returns nothing and Save() false.
  if (!QDir::isAbsolutePath(state)) {
    const QString home = qEnvironmentVariable("HOME");
    state = home.isEmpty() ? QString() : home + QStringLiteral("/.local/state");
  }
  if (!state.isEmpty()) path_ = state + QStringLiteral("/vizzel/screen-cast-token");
}

QString RestoreToken::Load() const {
  if (path_.isEmpty()) return {};
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Reading one byte past the limit leaves room for Save()'s newline: 4096 characters and the
  // newline trim to 4096, while 4097 characters stay too long.
  const QString token = QString::fromUtf8(file.read(kLongestToken + 1)).trimmed();
  if (token.size() > kLongestToken || !Printable(token)) {
    qCDebug(CaptureLog) << "screen cast: the kept token is not one, left unused:" << path_;
    return {};
  }
  return token;
}

bool RestoreToken::Save(const QString& token) const {
  if (path_.isEmpty()) return false;
  if (token.isEmpty()) return !QFileInfo::exists(path_) || QFile::remove(path_);
  if (!Printable(token) || token.size() > kLongestToken) return false;
  const QString folder = QFileInfo(path_).path();
  if (!QDir().mkpath(folder)) {
    qCDebug(CaptureLog) << "screen cast: the token's folder could not be made:" << folder;
    return false;
  }
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Readable by the user alone before anything is in it.
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  file.write(token.toUtf8() + '\n');
  // A failed write makes commit() fail too, so only its result is looked at.
  const bool kept = file.commit();
  if (!kept) qCDebug(CaptureLog) << "screen cast: the token could not be kept:" << file.errorString();
  return kept;
}

}  // namespace vz::qt
