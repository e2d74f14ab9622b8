// The screen cast's permission kept between runs: the token the ScreenCast
// portal hands back when the user allowed a cast for good, with which the
// next run's cast starts without asking. One token, the newest (each use
// makes it void and brings a new one), in a file of its own that only the
// user may read: $XDG_STATE_HOME/vizzel/screen-cast-token, by default
// ~/.local/state/vizzel/screen-cast-token. Removing the file (or revoking
// the permission in the desktop's settings) makes the next run ask again.
#pragma once

#include <QString>

namespace vz::qt {

class RestoreToken {
 public:
  // The file's place, from the environment.
  RestoreToken();
  explicit RestoreToken(QString path) : path_(std::move(path)) {}

  // The token kept, or empty.
  QString Load() const;
  // Keeps `token` in place of the one kept, in one step (a run that ends
  // meanwhile leaves the old file or the new, never half of one); an empty
  // token forgets the one kept. False when it could not be written.
  bool Save(const QString& token) const;
  const QString& Path() const { return path_; }

 private:
  QString path_;
};

}  // namespace vz::qt
