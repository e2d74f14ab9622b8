#include "platform/qt/qt_desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/errors.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/qt/active_window.h"
#include "platform/qt/capture_log.h"
#include "platform/qt/desktop_coordinates.h"
#include "platform/qt/portal_image.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/screen_shot.h"
#include "platform/qt/tray_messages.h"
#include "platform/qt/qt_window.h"

namespace vz {

namespace {

class QtFile : public OutputFile {
 public:
  QtFile(const std::string& path) : path_(path), file_(QString::fromStdString(path)) {}
  bool Open() { return file_.open(QIODevice::WriteOnly); }
  std::size_t Write(const void* data, std::size_t size) override {
    const qint64 n = file_.write(static_cast<const char*>(data), qint64(size));
    return n < 0 ? 0 : std::size_t(n);
  }
  void Commit() override {
    // QSaveFile flushes the new file and puts it in place in one step. A
    // target that will not be replaced is a file that cannot be made, as on
    // Windows; anything else is the write's failure.
    if (file_.commit()) return;
    if (file_.error() == QFileDevice::RenameError)
      throw std::runtime_error(CannotCreateFileText(qt::ToShiftJis(QString::fromStdString(path_))));
    throw std::runtime_error(kWriteErrorText);
  }

 private:
  std::string path_;
  QSaveFile file_;
};

// Modal boxes and the save dialog open centred on the primary screen, as
// Windows centres them on the desktop (for a window with no parent Qt takes
// the screen under the mouse pointer).
void CentreOnPrimaryScreen(QWidget& box) {
  box.adjustSize();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  box.move(screen.center() - box.rect().center());
}

// Builds the QMenu of an item's submenu, and again before it shows, after the
// item's opening handler ran.
void Fill(QMenu& menu, MenuItem& level, MenuEvents& events, std::map<QAction*, MenuItem*>& chosen) {
  menu.clear();
  for (std::size_t i = 0; i < level.Count(); ++i) {
    MenuItem& item = level[i];
    if (item.IsSeparator()) {
      menu.addSeparator();
      continue;
    }
    const QString text = qt::FromShiftJis(ShownCaption(item));
    if (item.HasSubmenu()) {
      QMenu* sub = menu.addMenu(text);
      sub->setEnabled(item.Enabled);
      QObject::connect(sub, &QMenu::aboutToShow, [sub, &item, &events, &chosen] {
        events.SubmenuOpening(item);
        Fill(*sub, item, events, chosen);
      });
      Fill(*sub, item, events, chosen);
    } else {
      QAction* action = menu.addAction(text);
      action->setEnabled(item.Enabled);
      action->setCheckable(item.Checked);
      action->setChecked(item.Checked);
      chosen[action] = &item;
    }
  }
}

}  // namespace

QtDesktop::QtDesktop() {
  if (qt::InWaylandSession()) portal_ = std::make_unique<qt::PortalScreenshot>();
  if (portal_ && qt::ScreenCastTakesShots()) cast_ = std::make_unique<qt::PortalScreenCast>();
  if (portal_ && qt::KWinTakesShots()) kwin_ = std::make_unique<qt::KWinScreenshot>();
}

const QIcon& QtDesktop::Icon(IconArt art) const {
  QIcon& icon = art == IconArt::Program ? programIcon_ : lensIcon_;
  if (icon.isNull()) icon = QIcon(art == IconArt::Program ? ":/icons/program.ico" : ":/icons/lens.ico");
  return icon;
}
QtDesktop::~QtDesktop() = default;

void QtDesktop::SetApplicationTitle(const std::string& title) {
  // Kept, not handed to Qt: its application display name would be appended
  // to every window title, and the lens's title is the factor alone.
  title_ = title;
}

std::unique_ptr<NativeWindow> QtDesktop::CreateFormWindow(const FormSpec& settings, WindowEvents& events) {
  auto window = std::make_unique<QtWindow>(*this, settings, events);
  lastWindow_ = window.get();
  window->RaiseFirstEvents();
  return window;
}

void QtDesktop::ProcessMessages() {
  QCoreApplication::processEvents();
  // The loop waited for nothing, so the paint asked for meanwhile is made here.
  if (lastWindow_) lastWindow_->PaintDue();
}
void QtDesktop::RunMessageLoop() {
  // Qt drops a quit asked while no loop runs; the program may ask before.
  if (!quitAsked_) QApplication::exec();
  quitAsked_ = false;
}
void QtDesktop::QuitMessageLoop() {
  quitAsked_ = true;
  QApplication::quit();
}

void QtDesktop::ShowErrorBox(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Critical, qt::FromShiftJis(caption), qt::FromShiftJis(text), QMessageBox::Ok);
  CentreOnPrimaryScreen(box);
  box.exec();
}

Size QtDesktop::ScreenSize() const {
  const QSize s = QGuiApplication::primaryScreen()->size();
  return {s.width(), s.height()};
}

Picture QtDesktop::NewScreenShot(Size size) {
  if (portal_) return WindowSystem::NewScreenShot(size);
  Picture shot = screenReader_.NewShot(size.width, size.height);
  return shot.Empty() ? WindowSystem::NewScreenShot(size) : std::move(shot);
}

WindowSystem::Capture QtDesktop::CaptureScreen(Picture& into) {
  const QRect primary = QGuiApplication::primaryScreen()->geometry();
  if (portal_) return CaptureThroughPortal(into, primary);
  if (!screenReader_.Read(into, primary)) qt::GrabScreenWithQt(into);
  return Capture::Taken;
}

std::shared_ptr<void> QtDesktop::HoldDeliveries() { return std::make_shared<qt::CaptureGate::Wait>(gate_); }

WindowSystem::Capture QtDesktop::CaptureThroughPortal(Picture& into, const QRect& primary) {
  // The portal's name for the asking window, so that a question the desktop
  // asks the user belongs to the lens.
  QString parent;
  if (lastWindow_ && lastWindow_->testAttribute(Qt::WA_WState_Created))
    parent = QStringLiteral("x11:%1").arg(quintptr(lastWindow_->winId()), 0, 16);
  QImage image;
  QRect layout = QGuiApplication::primaryScreen()->virtualGeometry();
  qt::PortalOutcome outcome;
  // The capture lasts until its box, if any, is answered: a refresh that
  // fell due meanwhile would take a shot of its own from inside the box.
  const qt::CaptureGate::Wait wait(gate_);
  if (kwin_ && !kwin_->Unavailable()) {
    outcome = kwin_->Take(image);
    // Not served to this program: the portal's shot, at once, and from now on.
    if (kwin_->Unavailable()) outcome = portal_->Take(parent, image);
  } else if (cast_ && !cast_->Refused()) {
    QRect shown;
    outcome = cast_->Take(parent, image, shown);
    if (!shown.isEmpty()) layout = shown;
    // A desktop with no screen cast to offer: its screenshot, at once. (A
    // cast the user refused fails this shot; the next ones are the
    // desktop's screenshots. A cast that ended fails this shot; the next
    // one starts a new cast.)
    if (outcome == qt::PortalOutcome::NoPortal) outcome = portal_->Take(parent, image);
  } else {
    outcome = portal_->Take(parent, image);
  }
  // Asked again from inside that wait: the shot is the outer request's.
  if (outcome == qt::PortalOutcome::Busy) return Capture::Nested;
  if (outcome == qt::PortalOutcome::Taken) {
    if (qt::SampleLayout(image, layout, primary, into)) return Capture::Taken;
    qCDebug(qt::CaptureLog) << "capture: a picture of" << image.size() << "does not show the primary screen"
                            << primary << "of the layout" << layout;
  } else {
    qCDebug(qt::CaptureLog) << "capture: no shot:" << qt::OutcomeText(outcome);
  }
  return Capture::Failed;
}

Point QtDesktop::CursorPos() const { return qt::ToDesktop(QCursor::pos()); }
void QtDesktop::SetCursorPos(Point p) { QCursor::setPos(qt::FromDesktop(p)); }
void QtDesktop::Sleep(int milliseconds) { QThread::msleep(unsigned(std::max(0, milliseconds))); }
int QtDesktop::DoubleClickTime() const { return QApplication::doubleClickInterval(); }

MenuItem* QtDesktop::ShowPopupMenu(NativeWindow& owner, MenuItem& root, Point at, MenuEvents& events) {
  QMenu menu(static_cast<QtWindow*>(&owner));
  std::map<QAction*, MenuItem*> chosen;
  Fill(menu, root, events, chosen);
  QAction* action = menu.exec(qt::FromDesktop(at));
  auto it = chosen.find(action);
  return it == chosen.end() ? nullptr : it->second;
}

int QtDesktop::StartTimer(int intervalMs, std::function<void()> tick) {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(intervalMs);
  // While the portal's answer is awaited the program is inside a capture,
  // as it is inside one that copies the screen at once: a tick that falls
  // due then is skipped, and the timer goes on at its next beat (a tick
  // saved up for after would start the next stay-in-front refresh as soon as
  // a slow one had shown the lens).
  QObject::connect(timer.get(), &QTimer::timeout, [this, tick = std::move(tick)] {
    if (!gate_.Waiting()) tick();
  });
  timer->start();
  timers_[nextTimer_] = std::move(timer);
  return nextTimer_++;
}

void QtDesktop::StopTimer(int timer) {
  auto it = timers_.find(timer);
  if (it == timers_.end()) return;
  it->second->stop();
  it->second.release()->deleteLater();  // a tick may stop its own timer
  timers_.erase(it);
}

bool QtDesktop::ApplicationActive() const {
  // The window manager's word first: while it moves or sizes the lens by its
  // frame, Qt sees the program as inactive, but no other program has the
  // foreground.
  if (const auto ours = activeWindow_.IsOurs()) return *ours;
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void QtDesktop::RunOnUiThread(std::function<void()> work) {
  QMetaObject::invokeMethod(
      qApp, [this, work = std::move(work)]() mutable { Deliver(std::move(work)); }, Qt::QueuedConnection);
}

bool QtDesktop::ShowSaveDialog(SaveDialogState& dialog) {
  QStringList filters;
  for (const auto& [text, pattern] : dialog.filter) {
    // Qt reads the pattern from the parentheses of the text.
    filters << qt::FromShiftJis(text);
  }
  QFileDialog box(nullptr);
  box.setAcceptMode(QFileDialog::AcceptSave);
  box.setFileMode(QFileDialog::AnyFile);
  box.setOption(QFileDialog::DontConfirmOverwrite);
  box.setNameFilters(filters);
  if (dialog.filterIndex >= 1 && dialog.filterIndex <= filters.size())
    box.selectNameFilter(filters[dialog.filterIndex - 1]);
  box.setDefaultSuffix(qt::FromShiftJis(dialog.defaultExt));
  box.selectFile(QString::fromStdString(dialog.fileName));
  CentreOnPrimaryScreen(box);
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
  dialog.fileName = box.selectedFiles().front().toStdString();
  dialog.filterIndex = int(filters.indexOf(box.selectedNameFilter())) + 1;
  return true;
}

Answer QtDesktop::AskQuestion(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Question, qt::FromShiftJis(caption), qt::FromShiftJis(text),
                  QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);  // Esc and the close box: No
  CentreOnPrimaryScreen(box);
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

bool QtDesktop::CopyToClipboard(const Picture& picture) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  if (image.isNull() && !picture.Empty()) throw std::runtime_error(kOutOfResourcesText);
  for (int y = 0; y < picture.Height(); ++y)
    std::copy(picture.Row(y), picture.Row(y) + picture.Width(), reinterpret_cast<Pixel*>(image.scanLine(y)));
  QApplication::clipboard()->setImage(image);  // offered as image/png, image/bmp and the rest
  return true;
}

std::unique_ptr<OutputFile> QtDesktop::CreateOutputFile(const std::string& path) {
  // A file its owner may not write (marked read-only) is not replaced, as on
  // Windows, even by a user the system would let do it (root).
  const QFileInfo existing(QString::fromStdString(path));
  const bool readOnly = existing.exists() && (existing.isDir() || !existing.permission(QFile::WriteOwner));
  auto file = std::make_unique<QtFile>(path);
  if (readOnly || !file->Open())
    throw std::runtime_error(CannotCreateFileText(qt::ToShiftJis(QString::fromStdString(path))));
  return file;
}

void QtDesktop::ShellOpen(NativeWindow&, const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

int QtDesktop::ScreenColorDepth() const { return QGuiApplication::primaryScreen()->depth(); }

std::string QtDesktop::DecimalSeparator() const { return qt::ToShiftJis(QLocale().decimalPoint()); }

bool QtDesktop::NotifyIcon(NotifyAction action, const NotifyIconData& data,
                           std::function<void(int, TrayMouse)> onMouse) {
  if (onMouse) notifyCallback_ = std::move(onMouse);
  // As the shell does: an icon is changed or removed only once it was added.
  if (action == NotifyAction::Delete) return icons_.erase(data.id) != 0;
  if (action == NotifyAction::Modify && icons_.count(data.id) == 0) return false;
  auto& icon = icons_[data.id];
  if (!icon) {
    icon = std::make_unique<QSystemTrayIcon>();
    const int id = data.id;
    QObject::connect(icon.get(), &QSystemTrayIcon::activated,
                     [this, id](QSystemTrayIcon::ActivationReason r) {
                       for (const TrayMouse event : qt::TrayMouseEvents(r))
                         Deliver([this, id, event] {
                           if (notifyCallback_) notifyCallback_(id, event);
                         });
                     });
  }
  icon->setIcon(Icon(data.hasIcon ? data.icon : IconArt::Program));
  icon->setToolTip(qt::FromShiftJis(data.tip));
  icon->show();
  return true;
}

}  // namespace vz
