/*
 * Plays the window system in memory: calls from the program change plain fields and add to the
 * log, and a test sets those fields beforehand or reads them afterwards. Posted work waits in a
 * queue guarded by a mutex and runs on the thread that drains it, while timers tick only through
 * FireTimers. Windows enter themselves in the desktop's list when made and leave it when
 * destroyed, so the desktop must outlive them. Composite draws that list over the screen's pixels,
 * and a screen capture is a copy of the result.
 */
#include "platform/sim/sim_desktop.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/scene_painter.h"

namespace vz {

namespace {
constexpr ColorRef kFrameColor = 0x00C8D0D4;  // what a window's frame looks like on the screen
}

SimDesktop::SimDesktop(Size size) : screen(size.width, size.height) {}
SimDesktop::~SimDesktop() = default;

void SimDesktop::SetApplicationTitle(const std::string& title) { applicationTitle = title; }

void SimDesktop::ShowApplicationWindow(bool show) {
  applicationWindowShown = show;
  log.push_back(show ? "application shown" : "application hidden");
}

std::unique_ptr<NativeWindow> SimDesktop::CreateFormWindow(const FormSpec& settings, WindowEvents& events) {
  auto window = std::make_unique<SimWindow>(*this, settings, events);
  log.push_back("window created");
  // The receiver is given its window before the first size and position events, so its handlers
  // can already use it.
  events.Attach(*window);
  window->RaiseFirstEvents();
  return window;
}

// Moves the message out under the lock and leaves running it to the caller, after the lock is
// released. A message can therefore call Post, which takes the same mutex, without a deadlock.
bool SimDesktop::PopMessage(std::function<void()>& message) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  if (queue_.empty()) return false;
  message = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

void SimDesktop::ProcessMessages() {
  // Only what is queued now; messages posted meanwhile wait for the next call.
  std::size_t n;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    n = queue_.size();
  }
  // A message may call ProcessMessages itself and drain the queue, so fewer than n may be left;
  // PopMessage then returns false and ends the loop.
  std::function<void()> message;
  while (n-- > 0 && PopMessage(message)) message();
}

// The queue is tested under the lock before and after each wake, so a message posted before the
// wait counts and a spurious wake does not. The message stays queued; false means the time ran
// out.
bool SimDesktop::WaitForMessage(int timeoutMs) {
  std::unique_lock<std::mutex> lock(queueMutex_);
  return queued_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !queue_.empty(); });
}

// Returns as soon as the queue is empty instead of waiting for more. A quit leaves the remaining
// messages queued, and since the flag stays set, a later call runs nothing.
void SimDesktop::RunMessageLoop() {
  std::function<void()> message;
  while (!quit_ && PopMessage(message)) message();
}

void SimDesktop::FireTimers() {
  // A tick may stop timers: walk a copy of the ids.
  std::vector<int> ids;
  for (const auto& t : timers_) ids.push_back(t.first);
  for (int id : ids) {
    // Looked up again because an earlier tick may have stopped this timer. One started by a tick
    // is not among the ids and waits for the next call.
    auto it = timers_.find(id);
    if (it != timers_.end()) {
      // A copy, because a tick that stops its own timer erases the stored function while it is
      // still running.
      auto tick = it->second;
      tick();
    }
  }
}

// The interval is ignored. Ids count up from 1 and a stopped timer's id is not handed out again,
// so stopping it twice cannot hit a newer timer.
int SimDesktop::StartTimer(int, std::function<void()> tick) {
  timers_[nextTimer_] = std::move(tick);
  return nextTimer_++;
}

MenuItem* SimDesktop::ShowPopupMenu(NativeWindow&, MenuItem& root, Point at, MenuEvents& events) {
  menusShown.push_back(at);
  log.push_back("menu shown");
  SimMenu menu{at, root, events};
  if (onMenu) onMenu(menu);
  return menu.chosen;
}

bool SimMenu::Open(const std::vector<std::string>& path) {
  MenuItem* level = &root;
  for (const std::string& name : path) {
    MenuItem* item = nullptr;
    for (std::size_t i = 0; i < level->Count(); ++i) {
      if ((*level)[i].Name == name) item = &(*level)[i];
    }
    if (!item || !item->Enabled || !item->HasSubmenu()) return false;
    // Runs before the next level is searched, so items the handler adds or enables here can be
    // found by the next name in the path.
    events.SubmenuOpening(*item);
    level = item;
  }
  return true;
}

bool SimMenu::Choose(const std::vector<std::string>& path) {
  if (path.empty()) return false;
  // Everything but the last name is opened as a submenu. Opening handlers that ran before a
  // refusal are not undone.
  if (!Open({path.begin(), path.end() - 1})) return false;
  MenuItem* level = path.size() > 1 ? root.Find(path[path.size() - 2]) : &root;
  for (std::size_t i = 0; level && i < level->Count(); ++i) {
    MenuItem& item = (*level)[i];
    if (item.Name == path.back()) {
      if (!item.Enabled || item.IsSeparator() || item.HasSubmenu()) return false;
      chosen = &item;
      return true;
    }
  }
  return false;
}

bool SimDesktop::ShowSaveDialog(SaveDialogState& dialog) {
  log.push_back("save dialog");
  if (!onSaveDialog) return false;
  // The handler edits a copy, so a cancelled dialog leaves the caller's state as it was.
  SaveDialogState edited = dialog;
  if (!onSaveDialog(edited)) return false;
  dialog = edited;
  return true;
}

Answer SimDesktop::AskQuestion(const std::string& text, const std::string& caption) {
  questions.push_back(text);
  log.push_back("question: " + caption);
  if (answers.empty()) return Answer::No;
  const Answer a = answers.front();
  answers.pop_front();
  return a;
}

bool SimDesktop::CopyToClipboard(const Picture& picture) {
  if (clipboardOutOfResources) throw std::runtime_error(kOutOfResourcesText);
  ++clipboardOpens;
  // A lasting busy state refuses without using up the counted tries. With clipboardBusyTries at 2
  // and no lasting one, two calls fail, the third copies, and clipboardOpens ends at 3.
  if (clipboardBusy) return false;
  if (clipboardBusyTries > 0) {
    --clipboardBusyTries;
    return false;
  }
  clipboard = picture;
  return true;
}

namespace {

// A new file beside the target: it takes disk space while written, and
// becomes the target's content only on Commit.
class SimFile : public OutputFile {
 public:
  SimFile(SimDesktop& desktop, std::string path) : desktop_(desktop), path_(std::move(path)) {}
  ~SimFile() override {
    // A file dropped before Commit gives its space back, and the target keeps its old content.
    if (!committed_) desktop_.diskSpace += bytes_.size();
  }
  std::size_t Write(const void* data, std::size_t size) override {
    // A full disk shows as a short count, not an exception: with 10 bytes free, a write of 16
    // stores 10, returns 10 and leaves 0 free.
    const std::size_t n = std::min(size, desktop_.diskSpace);
    const auto* p = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
    desktop_.diskSpace -= n;
    return n;
  }
  void Commit() override {
    // Thrown before anything changes, so committed_ stays false and the destructor still returns
    // the space.
    if (desktop_.replaceRefused) throw std::runtime_error(CannotCreateFileText(path_));
    auto old = desktop_.files.find(path_);
    // The new bytes were charged by Write, so only the replaced content is returned here: 100
    // free, 20 written over a file of 30, gives 80 and then 110.
    if (old != desktop_.files.end()) desktop_.diskSpace += old->second.size();
    desktop_.files[path_] = bytes_;
    committed_ = true;
  }

 private:
  SimDesktop& desktop_;
  std::string path_;
  std::vector<unsigned char> bytes_;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<OutputFile> SimDesktop::CreateOutputFile(const std::string& path) {
  if (std::find(unwritablePaths.begin(), unwritablePaths.end(), path) != unwritablePaths.end()) {
    throw std::runtime_error(CannotCreateFileText(path));
  }
  return std::make_unique<SimFile>(*this, path);
}

void SimDesktop::ShellOpen(NativeWindow&, const std::string& path) {
  openedFiles.push_back(path);
  log.push_back("opened " + path);
}

bool SimDesktop::NotifyIcon(NotifyAction action, const NotifyIconData& data,
                            std::function<void(int, TrayMouse)> onCallback) {
  // Recorded before the outcome is known, so refused calls are listed too. An empty callback keeps
  // the one given earlier.
  notifyCalls.push_back({action, data});
  if (onCallback) notifyCallback = std::move(onCallback);
  // As the shell does: an icon is changed or removed only while it holds it.
  switch (action) {
    case NotifyAction::Add:
      if (notifyRefuses) return false;
      notifyIcons.insert(data.id);
      return true;
    case NotifyAction::Modify: return !notifyRefuses && notifyIcons.count(data.id) != 0;
    case NotifyAction::Delete: return notifyIcons.erase(data.id) != 0;
  }
  return false;
}

void SimDesktop::ShowErrorBox(const std::string& text, const std::string& caption) {
  errorBoxes.push_back(text);
  log.push_back("error box: " + caption);
}

Picture SimDesktop::Composite() const {
  Picture out = screen;
  // Creation order is the stacking order, so a later window covers an earlier one whichever is in
  // the foreground.
  for (const SimWindow* w : windows) {
    if (!w->IsVisible()) continue;
    const Rect r = w->OuterRect();
    Picture frame(r.Width(), r.Height());
    frame.Fill(PixelOf(kFrameColor));
    out.CopyFrom(r, frame, Rect::FromSize(0, 0, r.Width(), r.Height()), RasterOp::SrcCopy);
    const Picture client = w->RenderClient();
    const Point o = w->ClientOrigin();
    out.CopyFrom(Rect::FromSize(o.x, o.y, client.Width(), client.Height()), client,
                 Rect::FromSize(0, 0, client.Width(), client.Height()), RasterOp::SrcCopy);
  }
  return out;
}

WindowSystem::Capture SimDesktop::CaptureScreen(Picture& into) {
  if (refusesShots) {
    log.push_back("screen capture refused");
    return Capture::Failed;
  }
  log.push_back("screen captured");
  const Picture seen = Composite();
  // Only the area common to both pictures is copied; pixels of a larger target beyond the screen
  // keep their values.
  const int w = std::min(into.Width(), seen.Width()), h = std::min(into.Height(), seen.Height());
  into.CopyFrom(Rect::FromSize(0, 0, w, h), seen, Rect::FromSize(0, 0, w, h), RasterOp::SrcCopy);
  return Capture::Taken;
}

// --- window ----------------------------------------------------------------

SimWindow::SimWindow(SimDesktop& desktop, const FormSpec& settings, WindowEvents& events)
    : desktop_(desktop),
      events_(events),
      frame_(desktop.frame),
      outer_(settings.bounds),
      caption_(settings.caption) {
  // The frame was copied from the desktop above, so a test that changes the desktop's frame later
  // affects new windows only.
  desktop_.windows.push_back(this);
}

SimWindow::~SimWindow() {
  auto& list = desktop_.windows;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (desktop_.foreground == this) desktop_.foreground = nullptr;
}

Size SimWindow::ClientSize() const {
  // Held at zero when the frame is larger than the window: insets of 4 and 4 leave 92 of a width
  // of 100, and 0 of a width of 6.
  return {std::max(0, outer_.Width() - frame_.left - frame_.right),
          std::max(0, outer_.Height() - frame_.top - frame_.bottom)};
}

Point SimWindow::ClientOrigin() const { return {outer_.left + frame_.left, outer_.top + frame_.top}; }

void SimWindow::SetBounds(Rect outer) {
  // The size-limit query, with the system's defaults filled in first.
  TrackSize limits = DefaultTrackSize(desktop_.ScreenSize());
  ++trackQueries;
  events_.QueryTrackSize(limits);
  const Size held = HeldToLimits({outer.Width(), outer.Height()}, limits);
  // Stored before the reports go out, so a handler that asks for the bounds gets the new ones. The
  // left and top are taken as given; limits change only the width and height.
  outer_ = Rect::FromSize(outer.left, outer.top, held.width, held.height);
  reporter_.Moved(ClientOrigin());
  reporter_.Resized(ClientSize());
}

void SimWindow::RaiseFirstEvents() {
  // A new window reports its size, then its position, while still invisible.
  reporter_.Resized(ClientSize());
  reporter_.Moved(ClientOrigin());
}

void SimWindow::Show() {
  visible_ = true;
  minimized_ = false;
  desktop_.log.push_back("window shown");
}

void SimWindow::Hide() {
  visible_ = false;
  desktop_.log.push_back("window hidden");
}

void SimWindow::HideUntilRestored() {
  // With a notification area this is a plain hide and the window does not count as minimised, so
  // UserRestores then does nothing.
  if (desktop_.notificationArea) return Hide();
  visible_ = false;
  minimized_ = true;
  desktop_.log.push_back("window minimised");
}

void SimWindow::UserRestores() {
  if (!minimized_) return;
  minimized_ = false;
  // Only asks the program: the window stays invisible until Show is called.
  events_.RestoreRequested();
}

Rect SimWindow::ButtonScreenRect() const {
  const Point o = ClientOrigin();
  return {o.x + button_.rect.left, o.y + button_.rect.top, o.x + button_.rect.right,
          o.y + button_.rect.bottom};
}

bool SimWindow::PressKey(const KeyPress& key) {
  if (events_.KeyDown(key)) return true;
  // The focused push button presses itself on Space.
  if (key.key == vk::Space && button_.visible && button_.enabled) {
    events_.ButtonClicked();
    return true;
  }
  return false;
}

void SimWindow::ClickButton() {
  if (button_.visible && button_.enabled) events_.ButtonClicked();
}

void SimWindow::RightClick(Point screen) {
  const Point o = ClientOrigin();
  const Size c = ClientSize();
  // The frame is left out, so a click on the title bar or a border raises no context menu. The
  // point is passed on in screen coordinates.
  if (Rect::FromSize(o.x, o.y, c.width, c.height).Contains(screen)) events_.ContextMenu(screen);
}

// Painted afresh from the current scene at the current size. The push button and the window's
// shape are not drawn.
Picture SimWindow::RenderClient() const {
  const Size c = ClientSize();
  Picture client(c.width, c.height);
  PaintScene(client, scene_);
  return client;
}

}  // namespace vz
