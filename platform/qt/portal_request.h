// A request to a desktop portal (org.freedesktop.portal.* on the session
// bus): the method is called with a fresh handle token, its Request's
// Response subscribed before the call is made, and the answer awaited in an
// event loop of its own that runs timers and D-Bus but not the user's input
// (which waits until the end). A request not answered within the wait is
// left to the portal, not withdrawn (on GNOME that would close the question
// the user is still reading): its answer, when it comes, is not used, but
// what it made is undone (the file it names deleted, the session it opened
// closed).
#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <optional>

class QEventLoop;

namespace vz::qt {

enum class PortalOutcome {
  Taken,      // answered, and what was asked for is there
  Refused,    // the user or the desktop said no
  Cancelled,  // the user cancelled
  NoAnswer,   // no response within the wait
  NoPortal,   // no session bus, no portal, or a portal without the interface
  NoImage,    // the answer named nothing that reads as a picture
  Busy,       // asked from inside the wait for another request: not asked
  Stopped,    // a screen cast that ran has ended (the user stopped sharing)
};
const char* OutcomeText(PortalOutcome outcome);

class PortalRequests : public QObject, protected QDBusContext {
  Q_OBJECT

 public:
  // How long a request may take: the desktop may ask the user first.
  static constexpr std::chrono::seconds kDefaultWait{30};
  // The wait is VIZZEL_PORTAL_WAIT (seconds) from the environment, where given.
  PortalRequests();
  // Requests still unanswered are withdrawn, and answers that come
  // meanwhile undone.
  ~PortalRequests() override;

  // How long Ask waits for the Response: the wait above, or for as long as
  // the user takes (a question of the desktop's that has no time limit of
  // its own, such as GNOME's "which screen to share"). Either way the call
  // itself must be accepted within the wait above.
  enum class Wait { Limited, UntilAnswered };
  // Calls `method` of the portal's `interface` with `arguments`, then
  // `options` with a handle token added, and waits for the Response: Taken
  // with its results when the portal answered yes.
  PortalOutcome Ask(const QString& interface, const QString& method, const QVariantList& arguments,
                    QVariantMap options, QVariantMap& results, Wait wait = Wait::Limited);
  // Requests whose answer came too late or not yet.
  const QStringList& Abandoned() const { return abandoned_; }

 private slots:
  // Every Response heard: the awaited request's answer, or a late one.
  void Response(uint code, const QVariantMap& results);

 private:
  void Listen(const QString& path);
  void StopListening(const QString& path);
  // A request given up: its answer, if it still comes, is undone.
  void Abandon(const QString& path);
  static void Undo(const QVariantMap& results);

  std::chrono::milliseconds wait_;
  unsigned requests_ = 0;  // for the tokens
  bool busy_ = false;
  QEventLoop* loop_ = nullptr;
  QString awaited_;  // the path of the request being waited for
  std::optional<uint> code_;
  QVariantMap results_;
  QStringList abandoned_;  // their paths, each still heard
  static constexpr int kMostAbandoned = 32;
};

// The portal's object and bus name.
inline constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

}  // namespace vz::qt
