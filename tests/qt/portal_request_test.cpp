// A request to a portal against a portal of the test's own, on a session bus
// of its own (the test command runs this program under dbus-run-session):
// late answers while the next request is awaited, answers that race the end
// of the wait, a call accepted only after it, and requests still open at the
// end.
// Whatever the timing, a picture the program did not take is never left
// behind.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <vector>

#include "platform/qt/portal_request.h"

namespace vz::qt {
namespace {

const QString kInterface = QStringLiteral("jp.vizzel.test.Portal");

// How the portal answers the next request: when it accepts the call, when
// its answer comes (never, if negative), and the answer's code.
struct Plan {
  int acceptAfterMs = 0;
  int answerAfterMs = 100;
  uint code = 0;
  bool answerOnClose = false;  // an answer already on its way when withdrawn
};

// The request object at a request's path: withdrawn by Close.
class FakeRequest : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

 public:
  using QObject::QObject;
  std::function<void()> onClose;

 public slots:
  void Close() {
    if (onClose) onClose();
  }
};

// The portal: org.freedesktop.portal.Desktop on a connection of its own, in
// a thread of its own, so that it answers while the program's thread is busy.
class FakePortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "jp.vizzel.test.Portal")

 public:
  explicit FakePortal(QString folder) : folder_(std::move(folder)) {}

  void Start() {
    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake_portal"));
    bus_->registerObject(QString::fromLatin1(kPortalPath), this, QDBusConnection::ExportAllSlots);
    bus_->registerService(QString::fromLatin1(kPortalService));
  }
  void Stop() {
    bus_->unregisterService(QString::fromLatin1(kPortalService));
    bus_.reset();
    QDBusConnection::disconnectFromBus("fake_portal");
  }

  void SetPlan(const Plan& plan) {
    QMutexLocker lock(&mutex_);
    plan_ = plan;
  }
  QStringList Files() const {
    QMutexLocker lock(&mutex_);
    return files_;
  }
  QStringList Closed() const {
    QMutexLocker lock(&mutex_);
    return closed_;
  }

 public slots:
  QDBusObjectPath Ask(const QVariantMap& options, const QDBusMessage& message) {
    Plan plan;
    {
      QMutexLocker lock(&mutex_);
      plan = plan_;
    }
    QString sender = message.service();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                             .arg(sender, options.value(QStringLiteral("handle_token")).toString());
    auto* request = new FakeRequest(this);
    request->onClose = [this, path, plan] {
      {
        QMutexLocker lock(&mutex_);
        closed_ << path;
      }
      if (plan.answerOnClose) Answer(path, 0);
    };
    bus_->registerObject(path, request, QDBusConnection::ExportAllSlots);
    message.setDelayedReply(true);
    QTimer::singleShot(plan.acceptAfterMs, this, [this, message, path] {
      bus_->send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
    });
    if (plan.answerAfterMs >= 0)
      QTimer::singleShot(plan.answerAfterMs, this, [this, path, plan] { Answer(path, plan.code); });
    return {};
  }

 private:
  // A yes names a new picture file; a no names nothing.
  void Answer(const QString& path, uint code) {
    QVariantMap results;
    if (code == 0) {
      QString file;
      {
        QMutexLocker lock(&mutex_);
        file = QStringLiteral("%1/shot-%2.png").arg(folder_).arg(files_.size());
        files_ << file;
      }
      QFile(file).open(QIODevice::WriteOnly);
      results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString());
    }
    QDBusMessage response = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                       QStringLiteral("Response"));
    response << code << results;
    bus_->send(response);
  }

  const QString folder_;
  std::unique_ptr<QDBusConnection> bus_;
  mutable QMutex mutex_;
  Plan plan_;
  QStringList files_;
  QStringList closed_;
};

class PortalRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    ASSERT_TRUE(folder_.isValid());
    portal_ = new FakePortal(folder_.path());
    portal_->moveToThread(&thread_);
    thread_.start();
    QMetaObject::invokeMethod(portal_, &FakePortal::Start, Qt::BlockingQueuedConnection);
    qputenv("VIZZEL_PORTAL_WAIT", "1");
  }
  void TearDown() override {
    QMetaObject::invokeMethod(portal_, &FakePortal::Stop, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete portal_;
    qunsetenv("VIZZEL_PORTAL_WAIT");
  }

  PortalOutcome Ask(PortalRequests& requests, QVariantMap& results) {
    return requests.Ask(kInterface, QStringLiteral("Ask"), {}, {}, results);
  }
  // Runs the program's events for a while, as its own loop would.
  static void RunFor(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // The files the portal made that are still there, but for `taken`.
  std::string LeftBehind(const QString& taken = QString()) const {
    QStringList left;
    for (const QString& file : portal_->Files())
      if (file != taken && QFile::exists(file)) left << file;
    return left.join(QLatin1Char(' ')).toStdString();
  }

  QTemporaryDir folder_;
  QThread thread_;
  FakePortal* portal_ = nullptr;
};

// A request given up is still heard, for its late answer: that answer,
// coming while the next request is awaited, is undone, not taken for it.
TEST_F(PortalRequestTest, ALateAnswerIsNotTakenForTheNextRequests) {
  PortalRequests requests;
  QVariantMap results;
  portal_->SetPlan({.answerAfterMs = 1500});
  EXPECT_EQ(PortalOutcome::NoAnswer, Ask(requests, results));
  portal_->SetPlan({.answerAfterMs = 800, .code = 1});
  EXPECT_EQ(PortalOutcome::Cancelled, Ask(requests, results));
  EXPECT_TRUE(results.isEmpty());
  RunFor(300);
  EXPECT_EQ(portal_->Files().size(), 1);
  EXPECT_EQ(LeftBehind(), "");
  EXPECT_TRUE(requests.Abandoned().isEmpty());
}

// The answer comes just before, at, or just after the end of the 1 s wait,
// or while the program's thread is busy: before the end (the answer and the
// end then come together), or at the end, right after it (the answer is then
// still queued when the wait is over). Taken, or undone when it comes.
TEST_F(PortalRequestTest, AnAnswerRacingTheEndOfTheWaitIsTakenOrUndone) {
  struct Busy {
    int fromMs, forMs;
  };
  const struct {
    int answerMs;
    std::vector<Busy> busy;  // the program's thread busy
  } cases[] = {{980, {}},  {995, {}},  {1000, {}}, {1005, {}}, {1020, {}}, {900, {{500, 700}}},
               {1200, {{900, 150}, {1001, 300}}}, {1100, {{950, 100}, {1002, 300}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "answered after " << c.answerMs << " ms, busy " << c.busy.size());
    PortalRequests requests;
    portal_->SetPlan({.answerAfterMs = c.answerMs});
    std::vector<std::unique_ptr<QTimer>> busy;
    for (const Busy& b : c.busy) {
      auto& timer = busy.emplace_back(std::make_unique<QTimer>());
      timer->setSingleShot(true);
      timer->setTimerType(Qt::PreciseTimer);
      QObject::connect(timer.get(), &QTimer::timeout, [ms = b.forMs] { QThread::msleep(ms); });
      timer->start(b.fromMs);
    }
    QVariantMap results;
    const PortalOutcome outcome = Ask(requests, results);
    ASSERT_TRUE(outcome == PortalOutcome::Taken || outcome == PortalOutcome::NoAnswer) << OutcomeText(outcome);
    const QString taken = QUrl(results.value(QStringLiteral("uri")).toString()).toLocalFile();
    RunFor(500);
    EXPECT_TRUE(requests.Abandoned().isEmpty());
    EXPECT_EQ(LeftBehind(taken), "");
    if (outcome == PortalOutcome::Taken) {
      EXPECT_TRUE(QFile::remove(taken));
    }
  }
}

// The portal accepts the call only after the wait has ended (or, where the
// wait is the user's, after the call's own time), then answers: undone.
TEST_F(PortalRequestTest, ACallAcceptedLateIsAnsweredAndUndone) {
  for (const auto wait : {PortalRequests::Wait::Limited, PortalRequests::Wait::UntilAnswered}) {
    SCOPED_TRACE(int(wait));
    PortalRequests requests;
    portal_->SetPlan({.acceptAfterMs = 1500, .answerAfterMs = 1700});
    QVariantMap results;
    EXPECT_EQ(PortalOutcome::NoAnswer, requests.Ask(kInterface, QStringLiteral("Ask"), {}, {}, results, wait));
    RunFor(1500);
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_TRUE(requests.Abandoned().isEmpty());
  }
  EXPECT_EQ(portal_->Files().size(), 2);
}

// At the program's end, a request still open is withdrawn, and an answer
// already on its way is undone.
TEST_F(PortalRequestTest, RequestsOpenAtTheEndAreWithdrawnAndTheirAnswersUndone) {
  QString path;
  {
    PortalRequests requests;
    portal_->SetPlan({.answerAfterMs = -1, .answerOnClose = true});
    QVariantMap results;
    EXPECT_EQ(PortalOutcome::NoAnswer, Ask(requests, results));
    ASSERT_EQ(requests.Abandoned().size(), 1);
    path = requests.Abandoned().front();
  }
  EXPECT_EQ(portal_->Closed().join(QLatin1Char(' ')).toStdString(), path.toStdString());
  EXPECT_EQ(portal_->Files().size(), 1);
  EXPECT_EQ(LeftBehind(), "");
}

}  // namespace
}  // namespace vz::qt

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "portal_request_test.moc"
