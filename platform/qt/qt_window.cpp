#include "platform/qt/qt_window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWindow>
#include <utility>

#include "platform/qt/desktop_coordinates.h"
#include "platform/qt/pointer_state.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/x11.h"
#include "platform/scene_painter.h"

namespace vz {

namespace {

// The design face is a Windows one; an installed Japanese Gothic stands in.
QFont FontOf(const FontSpec& design) {
  QFont font(QStringList{qt::FromShiftJis(design.face), "IPAPGothic", "IPAGothic", "Noto Sans CJK JP"});
  font.setPixelSize(design.height);
  font.setBold(design.bold);
  font.setItalic(design.italic);
  return font;
}

QColor ColourOf(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

Rect RectOf(const QRect& r) { return Rect::FromSize(r.x(), r.y(), r.width(), r.height()); }

// The window manager's side of each place, as the placement hears it: off
// by default; QT_LOGGING_RULES="vizzel.placement.debug=true" records what a
// window manager does, for the placement's tests to replay.
Q_LOGGING_CATEGORY(PlacementLog, "vizzel.placement", QtInfoMsg)

// The window system's key as the program's virtual-key code, 0 when it has none.
int VirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_Tab: return vk::Tab;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Menu: return vk::Apps;
    case Qt::Key_F1: return vk::F1;
    case Qt::Key_F2: return vk::F2;
    default: return 0;
  }
}

}  // namespace

namespace {
// How long a lens brought back from the taskbar waits for the window manager
// to show it before it asks for the keyboard: up to 250 times 20 ms (a busy
// machine's window manager can take a second or more).
constexpr int kActivationTries = 250;
// How long it waits for the window manager to let go of it first.
constexpr int kWithdrawWaitMs = 2000;
// How long a window manager has to place a window it shows (it does so as
// it maps it; a busy machine's may take a good part of a second).
constexpr int kShownPlacingMs = 1000;
// A title bar and a sizable frame, no title-bar buttons; a tool window has
// no taskbar entry.
constexpr Qt::WindowFlags kLensFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
// The same as an ordinary window, which taskbars and window lists show.
constexpr Qt::WindowFlags kOrdinaryFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}  // namespace

QtWindow::QtWindow(QtDesktop& desktop, const FormSpec& settings, WindowEvents& events)
    : QWidget(nullptr, kLensFlags), desktop_(desktop), events_(events), caption_(settings.caption) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  setWindowTitle(qt::FromShiftJis(caption_));
  setWindowIcon(desktop.Icon(IconArt::Program));
  // The bounds are the outer rectangle around the client as a Windows
  // window has it: the client goes where the Windows program's goes, and
  // the window manager's frame, whatever its size, around it. The window
  // itself becomes native only when first shown, at this place.
  const Rect b = settings.bounds;
  Place(ClientOf(QRect(qt::FromDesktop({b.left, b.top}), QSize(b.Width(), b.Height()))));
  // A lens paint asked for is made once the events in hand are handled, so
  // that the several asks of one change (a resize sets the width, the height,
  // the scene and the view) make one paint of the final state.
  QObject::connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock,
                   this, [this] { PaintDue(); });
  sizing_.setInterval(30);
  QObject::connect(&sizing_, &QTimer::timeout, [this] {
    if (qt::PointerButtonHeld()) return;
    sizing_.stop();
    Deliver([this] { FollowWindowSystem(); });
  });
  shownPlacing_.setSingleShot(true);
  shownPlacing_.setInterval(kShownPlacingMs);
  QObject::connect(&shownPlacing_, &QTimer::timeout, [this] { Deliver([this] { ShownPlaceSettled(); }); });
  activation_.setInterval(20);
  QObject::connect(&activation_, &QTimer::timeout, [this] {
    xcb_connection_t* c = qt::x11::Connection();
    if (!c || ++activationTries_ > kActivationTries) return activation_.stop();
    if (!qt::x11::ShownByManager(c, xcb_window_t(winId()))) return;
    activation_.stop();
    qt::x11::ActivateAsTaskbar(c, xcb_window_t(winId()));
  });
  button_ = new QPushButton(this);
  button_->hide();
  installEventFilter(this);
  button_->installEventFilter(this);
  QObject::connect(button_, &QPushButton::clicked, [this] { Deliver([this] { events_.ButtonClicked(); }); });
  events_.Attach(*this);
}

QtWindow::~QtWindow() = default;

void QtWindow::RaiseFirstEvents() {
  reporting_ = true;
  reporter_.Resized(ClientSize());
  reporter_.Moved(ClientOrigin());
}

QRect QtWindow::OuterOf(const QRect& client) {
  return client.marginsAdded(
      QMargins(kDesignFrame.left, kDesignFrame.top, kDesignFrame.right, kDesignFrame.bottom));
}

QRect QtWindow::ClientOf(const QRect& outer) {
  const QRect client = outer.marginsRemoved(
      QMargins(kDesignFrame.left, kDesignFrame.top, kDesignFrame.right, kDesignFrame.bottom));
  return QRect(client.topLeft(), QSize(std::max(1, client.width()), std::max(1, client.height())));
}

Rect QtWindow::OuterRect() const {
  const QRect r = OuterOf(Placed());
  const Point at = qt::ToDesktop(r.topLeft());
  return Rect::FromSize(at.x, at.y, r.width(), r.height());
}

Size QtWindow::ClientSize() const { return {placement_.Placed().Width(), placement_.Placed().Height()}; }

Point QtWindow::ClientOrigin() const { return qt::ToDesktop(Placed().topLeft()); }

TrackSize QtWindow::AskLimits() {
  const QSize screen = QGuiApplication::primaryScreen()->size();
  TrackSize limits = DefaultTrackSize({screen.width(), screen.height()});
  events_.QueryTrackSize(limits);
  return limits;
}

void QtWindow::KeepLimits(const TrackSize& limits) {
  // The window manager holds the user's sizing of its frame to them (the
  // size hints, on the client), the design's frame counted as the program
  // counts it; set once the window's size is within them, so that Qt
  // changes nothing.
  const int fw = kDesignFrame.Width(), fh = kDesignFrame.Height();
  setMinimumSize(std::max(0, limits.minTrack.width - fw), std::max(0, limits.minTrack.height - fh));
  setMaximumSize(std::max(1, limits.maxTrack.width - fw), std::max(1, limits.maxTrack.height - fh));
}

QRect QtWindow::HeldClient(QPoint clientAt, QSize client, const TrackSize& limits) const {
  const int fw = kDesignFrame.Width(), fh = kDesignFrame.Height();
  const Size held = HeldToLimits({client.width() + fw, client.height() + fh}, limits);
  return QRect(clientAt, QSize(std::max(1, held.width - fw), std::max(1, held.height - fh)));
}

void QtWindow::SetBounds(Rect outer) {
  // The size-limit query, with the system's defaults filled in first.
  const TrackSize limits = AskLimits();
  const QRect client =
      ClientOf(QRect(qt::FromDesktop({outer.left, outer.top}), QSize(outer.Width(), outer.Height())));
  Place(HeldClient(client.topLeft(),
                   QSize(outer.Width() - kDesignFrame.Width(), outer.Height() - kDesignFrame.Height()),
                   limits));
  KeepLimits(limits);
  reporter_.Moved(ClientOrigin());
  reporter_.Resized(ClientSize());
}

QRect QtWindow::Placed() const {
  const Rect& r = placement_.Placed();
  return QRect(r.left, r.top, r.Width(), r.Height());
}

void QtWindow::Place(const QRect& client) {
  qCDebug(PlacementLog) << "place" << client << (isVisible() ? "shown" : "hidden");
  placement_.Place(RectOf(client), isVisible());
  SetGeometryQuietly(client);
}

void QtWindow::FollowWindowSystem() { Follow(geometry()); }

void QtWindow::FollowFrame(QPoint at) {
  if (!isVisible()) return;
  // The frame's notice is the server's word: it need not be asked again.
  serverSays_ = Rect::FromSize(at.x(), at.y(), width(), height());
  Follow(QRect(at, size()));
  serverSays_.reset();
}

void QtWindow::Follow(const QRect& now) {
  const PlacementStep step = placement_.Reported(RectOf(now), *this);
  qCDebug(PlacementLog) << "reported" << now << "->" << PlacementStepName(step);
  switch (step) {
    case PlacementStep::Nothing: return;
    case PlacementStep::KeepPlaced:
    case PlacementStep::PutBack: SetGeometryQuietly(Placed()); return;
    case PlacementStep::SizingByFrame:
      if (reporting_) reporter_.Moved(ClientOrigin());
      sizing_.start();
      return;
    case PlacementStep::Follow: break;
  }
  sizing_.stop();
  if (Size{now.width(), now.height()} != reporter_.LastSize() && reporting_) {
    // A size the window system made (a manager that keeps no size hints, or
    // none at all) is held to the limits as the program's own sizes are:
    // only the held size is reported.
    const TrackSize limits = AskLimits();
    Place(HeldClient(now.topLeft(), now.size(), limits));
    KeepLimits(limits);
  }
  if (!reporting_) return;
  reporter_.Moved(ClientOrigin());
  reporter_.Resized(ClientSize());
}

void QtWindow::ShownPlaceSettled() {
  shownPlacing_.stop();
  const bool tell = placement_.ShownPlacingOver(*this);
  qCDebug(PlacementLog) << "shown placing over ->" << (tell ? "tell the server" : "nothing");
  if (tell) PlaceOnServer();
}

bool QtWindow::ServerRect(Rect& client) const {
  if (serverSays_) {
    client = *serverSays_;
    return true;
  }
  xcb_connection_t* c = qt::x11::Connection();
  int x = 0, y = 0, width = 0, height = 0;
  if (!c || !testAttribute(Qt::WA_WState_Created) ||
      !qt::x11::RectOnScreen(c, xcb_window_t(internalWinId()), x, y, width, height)) {
    qCDebug(PlacementLog) << "server unknown";
    return false;
  }
  client = Rect::FromSize(x, y, width, height);
  qCDebug(PlacementLog) << "server" << QRect(x, y, width, height);
  return true;
}

bool QtWindow::PointerButtonHeld() const {
  const bool held = qt::PointerButtonHeld();
  qCDebug(PlacementLog) << "button" << (held ? "held" : "up");
  return held;
}

void QtWindow::PlaceOnServer() {
  xcb_connection_t* c = qt::x11::Connection();
  if (!c || !testAttribute(Qt::WA_WState_Created)) return;
  const QPoint at = Placed().topLeft();
  qt::x11::MoveWindow(c, xcb_window_t(internalWinId()), at.x(), at.y());
}

void QtWindow::SetGeometryQuietly(const QRect& client) {
  // Qt raises the move and resize at once for the geometry asked for: they
  // are not the window system's answer, which comes later.
  placing_ = true;
  setGeometry(client);
  placing_ = false;
}

void QtWindow::Deliver(std::function<void()> part) {
  desktop_.Deliver([window = QPointer<QtWindow>(this), part = std::move(part)] {
    if (window) part();
  });
}

// A window off the screen is where the program put it, whatever a window
// manager that lets go of it says: mutter puts a withdrawn window's client
// where its frame was (so a lens shown again after each refresh would creep
// up by a title bar's height every time).
void QtWindow::moveEvent(QMoveEvent*) {
  if (!placing_ && isVisible()) Deliver([this] { FollowWindowSystem(); });
}
void QtWindow::resizeEvent(QResizeEvent*) {
  if (!placing_ && isVisible()) Deliver([this] { FollowWindowSystem(); });
}

void QtWindow::Show() {
  if (minimizedUntilRestored_) BackToLensWindow();  // "復帰" from an icon that came later
  // The size limits hold from the first show on, whether or not the program
  // sized the window before.
  if (!limitsKept_) {
    limitsKept_ = true;
    SetBounds(OuterRect());
  }
  // Mapped where the program last put it: the X window is told so again,
  // whatever Qt took in meanwhile (it may not have heard yet where a window
  // manager that let go of the window put it).
  const bool wasHidden = !isVisible();
  if (wasHidden) {
    qCDebug(PlacementLog) << "showing";
    placement_.Showing();
    shownPlacing_.start();
    SetGeometryQuietly(Placed());
    PlaceOnServer();
  }
  // Shown, on top and active, as a window the system shows for its program
  // is (the stay-in-front refresh reads "another program has the foreground"
  // from the application's state).
  show();
  if (wasHidden) {
    // Qt makes a tool window "transient for" a window of its own that no
    // one sees, which mutter takes for a dialog's parent and places the lens
    // as it likes: the lens is transient for nothing.
    if (xcb_connection_t* c = qt::x11::Connection())
      qt::x11::TransientForNothing(c, xcb_window_t(internalWinId()));
    // The manager's placing of the shown window answers the program's place.
    placement_.Shown();
    qCDebug(PlacementLog) << "shown";
  }
  raise();
  activateWindow();
}

void QtWindow::Hide() {
  qCDebug(PlacementLog) << "hide";
  hide();
}

void QtWindow::HideUntilRestored() {
  // No notification area, so no icon to bring the lens back: it stays an
  // ordinary window, minimised, which the desktop's taskbar, window list and
  // Alt+Tab show. (With no window manager to keep a minimised window either,
  // there is nothing to stay within reach of.)
  qCDebug(PlacementLog) << "hide";
  xcb_connection_t* c = qt::x11::Connection();
  if (QSystemTrayIcon::isSystemTrayAvailable() || !c ||
      !qt::x11::ManagerSupports(c, qt::x11::Atom(c, "_NET_CLIENT_LIST")))
    return hide();
  // Its type changes while it is unmapped, where the window manager reads
  // it; the client keeps its place.
  hide();
  setWindowFlags(kOrdinaryFlags);
  setGeometry(Placed());
  qCDebug(PlacementLog) << "minimize";
  minimizedUntilRestored_ = true;
  showMinimized();
}

void QtWindow::BackToLensWindow() {
  qCDebug(PlacementLog) << "restore";
  minimizedUntilRestored_ = false;
  hide();
  setWindowFlags(kLensFlags);
  setGeometry(Placed());
  setWindowState(Qt::WindowNoState);
  if (xcb_connection_t* c = qt::x11::Connection()) {
    // Mapped as it is next time: a window manager that brought the minimised
    // window back left the initial state that minimising asked for.
    qt::x11::MapNormally(c, xcb_window_t(winId()));
    qt::x11::WaitUntilWithdrawn(c, xcb_window_t(winId()), kWithdrawWaitMs);
  }
}

void QtWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !minimizedUntilRestored_ || isMinimized()) return;
  // The user brought the minimised lens back: it leaves the screen again
  // (once Qt has taken the window manager's change in), as the program
  // takes its new shot before it shows itself.
  QTimer::singleShot(0, this, [this] {
    BackToLensWindow();
    Deliver([this] { events_.RestoreRequested(); });
    // Withdrawn and shown again, the lens lost the keyboard the click gave it.
    activationTries_ = 0;
    activation_.start();
  });
}

void QtWindow::SetForeground() {
  raise();
  activateWindow();
}

void QtWindow::SetCaption(const std::string& caption) {
  caption_ = caption;
  setWindowTitle(qt::FromShiftJis(caption));
}

QImage* QtWindow::WindowImage() {
  // The window's own image in its backing store (Qt paints a top-level
  // window's pixels there and sends them to the X server), where it is one
  // pixel a pixel, rows without padding, and the window opaque.
  QBackingStore* store = backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  // Qt keeps it premultiplied even for an opaque window: the unused byte is
  // then alpha to Qt alone (the X window has no alpha, and the controls
  // drawn over the lens are opaque).
  const bool opaque =
      image->format() == QImage::Format_RGB32 || (image->format() == QImage::Format_ARGB32_Premultiplied &&
                                                  windowHandle() && !windowHandle()->format().hasAlpha());
  if (!opaque || image->size() != size() || image->devicePixelRatio() != 1.0 ||
      image->bytesPerLine() != image->width() * 4)
    return nullptr;
  return image;
}

bool QtWindow::PaintsOnScreen() const {
  return scene_.icons.empty() && scene_.labels.empty() && !buttonSpec_.visible && devicePixelRatio() == 1 &&
         shared_.MayOffer();
}

void QtWindow::ChoosePaintRoute() {
  const bool onScreen = PaintsOnScreen();
  if (onScreen == testAttribute(Qt::WA_PaintOnScreen)) return;
  setAttribute(Qt::WA_PaintOnScreen, onScreen);
  // A paint still due goes Qt's way now.
  if (!onScreen && std::exchange(paintDue_, false)) update();
}

void QtWindow::SetScene(const ClientScene& scene) {
  scene_ = scene;
  ChoosePaintRoute();
}

QPaintEngine* QtWindow::paintEngine() const {
  return testAttribute(Qt::WA_PaintOnScreen) ? nullptr : QWidget::paintEngine();
}

void QtWindow::Invalidate() {
  // The lens is painted without Qt's round of a paint event (and its
  // allocations), once the events in hand are handled.
  if (testAttribute(Qt::WA_PaintOnScreen)) {
    paintDue_ = true;
    return;
  }
  update();
}

void QtWindow::PaintDue() {
  if (!std::exchange(paintDue_, false) || !testAttribute(Qt::WA_PaintOnScreen) || !isVisible()) return;
  if (PaintShared()) return;
  // No shared memory for this window: Qt's image of it from now on.
  shared_.Refuse();
  ChoosePaintRoute();
  update();
}

bool QtWindow::PaintShared() {
  const auto window = xcb_window_t(internalWinId());
  if (!shared_.Offered(window)) return false;
  Picture* pixels = shared_.Begin(size());
  if (!pixels) return false;
  PaintScene(*pixels, scene_);
  shared_.Put(window);
  return true;
}

void QtWindow::paintEvent(QPaintEvent*) {
  const QSize size = this->size();
  if (size.isEmpty()) return;
  if (testAttribute(Qt::WA_PaintOnScreen)) {
    // The parts the X server asks for (the window shown, uncovered, resized)
    // with the paint that may be due already: one paint of the whole lens.
    paintDue_ = true;
    return;
  }
  // Straight into the window's image where it can be; else through a kept
  // image of our own, drawn into the window after.
  QImage* image = WindowImage();
  const bool straight = image != nullptr;
  if (!straight) {
    if (backBuffer_.size() != size) backBuffer_ = QImage(size, QImage::Format_RGB32);
    image = &backBuffer_;
  }
  Picture pixels = Picture::Borrow(reinterpret_cast<Pixel*>(image->bits()), size.width(), size.height());
  PaintScene(pixels, scene_);
  if (!scene_.icons.empty() || !scene_.labels.empty()) {
    // The about panel's icons and texts (none in lens mode) go on top.
    QPainter text(image);
    for (const auto& icon : scene_.icons)
      text.drawPixmap(icon.at.x, icon.at.y, desktop_.Icon(icon.art).pixmap(32, 32));
    for (const auto& label : scene_.labels) {
      text.setFont(FontOf(label.font));
      text.setPen(ColourOf(label.font.color));
      const QString s = qt::FromShiftJis(label.text);
      const QRect r = text.fontMetrics().boundingRect(s);
      text.fillRect(QRect(label.at.x, label.at.y, r.width(), text.fontMetrics().height()),
                    ColourOf(scene_.panelColor));
      text.drawText(QPoint(label.at.x, label.at.y + text.fontMetrics().ascent()), s);
    }
  }
  if (straight) return;
  QPainter painter(this);
  painter.drawImage(0, 0, backBuffer_);
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only where the key first arrives (the focused control, or the window
  // when none has the focus): one the button leaves goes on to the window,
  // and must not be offered twice.
  QWidget* first = QApplication::focusWidget();
  if (event->type() != QEvent::KeyPress || watched != (first ? first : this)) return false;
  // A user who types into the lens has it where the window manager put it.
  if (placement_.PlacingShown() && !desktop_.CaptureWaiting()) ShownPlaceSettled();
  const auto* press = static_cast<QKeyEvent*>(event);
  KeyPress key;
  key.key = VirtualKey(press->key());
  key.shift = press->modifiers() & Qt::ShiftModifier;
  key.ctrl = press->modifiers() & Qt::ControlModifier;
  key.alt = press->modifiers() & Qt::AltModifier;
  if (!key.key) return false;
  if (!desktop_.CaptureWaiting()) return events_.KeyDown(key);
  // (The portal's wait lets in no input; a key that still comes is the
  // program's, after the capture.)
  Deliver([this, key] { events_.KeyDown(key); });
  return true;
}

void QtWindow::contextMenuEvent(QContextMenuEvent* event) {
  // X11 asks for the menu when the right button goes down, and the menu key
  // comes as a key press: the menu opens on the button's release instead,
  // as on Windows (so the release does not land in the menu that just opened).
  event->accept();
}

void QtWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton || !rect().contains(event->position().toPoint())) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  Deliver([this, at = qt::ToDesktop(event->globalPosition().toPoint())] { events_.ContextMenu(at); });
}

void QtWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  Deliver([this] { events_.CloseRequested(); });
}

void QtWindow::SetButton(const ButtonSpec& button) {
  buttonSpec_ = button;
  button_->setText(qt::FromShiftJis(button.caption));
  button_->setFont(FontOf(button.font));
  button_->setStyleSheet(QString("color: %1").arg(ColourOf(button.font.color).name()));
  button_->setGeometry(button.rect.left, button.rect.top, button.rect.Width(), button.rect.Height());
  button_->setEnabled(button.enabled);
  button_->setVisible(button.visible);
  ChoosePaintRoute();
  if (button.visible && button.enabled)
    button_->setFocus();
  else
    setFocus();
}

void QtWindow::FocusButton() {
  if (buttonSpec_.visible && buttonSpec_.enabled) button_->setFocus();
}

Rect QtWindow::ButtonScreenRect() const {
  const Point p = qt::ToDesktop(button_->mapToGlobal(QPoint(0, 0)));
  return Rect::FromSize(p.x, p.y, button_->width(), button_->height());
}

void QtWindow::SetShape(const WindowShape& shape) { shaper_.Set(shape); }

}  // namespace vz
