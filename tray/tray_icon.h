// The notification-area icon component: an icon with a tip in the taskbar's
// notification area, whose mouse activity becomes events and popup menus.
//
// TrayIconRegistry holds what all icons share: the list of live icons by their
// identifiers, and the one callback window that hears the shell. The program
// keeps one list for its whole run (in the application object).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/menus.h"
#include "platform/window_system.h"

namespace vz {

class Form;
class TrayIcon;

// The component's failure: the class library's out-of-memory exception.
class TrayIconError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
constexpr const char* kTrayFailureText = "タスクトレイにアイコンを登録できません。";
constexpr std::uint32_t kTrayCallbackMessage = 0x04C8;  // WM_USER + 200
constexpr int kMaxTrayIcons = 100;

enum class MouseButton { Left, Right, Middle };
// Mouse flags in an event's shift state.
constexpr int kLeftButtonDown = 8, kRightButtonDown = 16, kMiddleButtonDown = 32;

// Receives the shell's notifications for all icons, on the user-interface
// thread; a click wait hands its end here.
class TrayCallbackRouter {
 public:
  TrayCallbackRouter(class TrayIconRegistry& list, WindowSystem& system);
  ~TrayCallbackRouter();
  TrayCallbackRouter(const TrayCallbackRouter&) = delete;
  TrayCallbackRouter& operator=(const TrayCallbackRouter&) = delete;

  TrayIcon* ActiveIcon = nullptr;  // of the latest callback whose identifier was found
  void HandleCallback(int id, TrayMouse event);
  void ClickWaitDone();
  // Starts a single-click wait: double-click time + 50 ms on a
  // thread of its own, then ClickWaitDone on the user-interface thread.
  void StartSingleClickWait();
  std::function<void(int, TrayMouse)> Callback();
  // Waits still sleeping, whose ends are not yet handed over.
  int WaitsRunning() const { return relay_->waiting.load(); }

 private:
  // The action of one mouse event on an enabled icon.
  void Act(TrayIcon& icon, TrayMouse event);
  // What a waiting thread may reach: cleared when this window goes.
  struct Relay {
    std::mutex mutex;
    WindowSystem* system = nullptr;
    TrayCallbackRouter* window = nullptr;
    std::atomic<int> waiting{0};
  };
  TrayIconRegistry& list_;
  WindowSystem& system_;
  std::shared_ptr<Relay> relay_;
};

class TrayIconRegistry {
 public:
  explicit TrayIconRegistry(WindowSystem& system) : system_(system) {}
  // Entries of (decimal identifier, icon), in insertion order.
  const std::vector<std::pair<std::string, TrayIcon*>>& Entries() const { return entries_; }
  TrayIcon* Find(int id) const;
  TrayCallbackRouter* Router() const { return router_.get(); }
  TrayCallbackRouter& EnsureRouter();
  // The callback window belongs to the owner form of the icon that made it.
  void ReleaseRouter() { router_.reset(); }

 private:
  friend class TrayIcon;
  WindowSystem& system_;
  std::vector<std::pair<std::string, TrayIcon*>> entries_;
  std::unique_ptr<TrayCallbackRouter> router_;
};

class TrayIcon : public MenuRemovalListener {
 public:
  using NotifyEvent = std::function<void(TrayIcon&)>;
  using MouseMoveEvent = std::function<void(TrayIcon&, int shift, int x, int y)>;
  using MouseEvent = std::function<void(TrayIcon&, MouseButton, int shift, int x, int y)>;

  // Registers the icon; throws TrayIconError when 100 icons live already.
  TrayIcon(TrayIconRegistry& list, Form& owner);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // What the icon shows and how it answers the mouse.
  bool AutoPopup = true;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  const std::optional<IconArt>& Icon() const { return icon_; }
  void SetIcon(std::optional<IconArt> icon);
  // The menus of the left and the right button; the icon asks each for its
  // removal notice, so a menu that goes away first leaves no reference here.
  PopupMenu* LeftButtonMenu() const { return leftButtonMenu_; }
  PopupMenu* RightButtonMenu() const { return rightButtonMenu_; }
  void SetLeftButtonMenu(PopupMenu* menu) { SetPopupMenu(leftButtonMenu_, menu); }
  void SetRightButtonMenu(PopupMenu* menu) { SetPopupMenu(rightButtonMenu_, menu); }
  const std::string& Tip() const { return tooltip_; }
  void SetTip(const std::string& tip);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  NotifyEvent OnClick, OnDblClick;
  MouseMoveEvent OnMouseMove;
  MouseEvent OnMouseDown, OnMouseUp;

  // Loading from the owner's design: property changes only store their values
  // until EndLoading, the end of loading, where the icon shows itself when Visible.
  void BeginLoading() { loading_ = true; }
  void EndLoading();
  // A popup menu is going away: references to it are cleared.
  void MenuRemoved(PopupMenu* menu) override;

  int Id() const { return iconId_; }
  bool IconAdded() const { return iconAdded_; }
  bool ClickPending = false;
  const NotifyIconData& NotifyData() const { return notifyData_; }

 private:
  friend class TrayCallbackRouter;
  enum class Shell { Add, Modify, Delete };
  void NotifyShell(Shell action);
  void IconPictureChanged();
  void Popup(PopupMenu& menu, int x, int y);
  void SetPopupMenu(PopupMenu*& slot, PopupMenu* menu);
  PopupMenu* leftButtonMenu_ = nullptr;
  PopupMenu* rightButtonMenu_ = nullptr;

  TrayIconRegistry& list_;
  Form& owner_;
  bool loading_ = false;
  bool enabled_ = true;
  std::optional<IconArt> icon_;
  std::string tooltip_ = "Tip";
  bool visible_ = false;
  int iconId_ = 0;
  bool iconAdded_ = false;
  NotifyIconData notifyData_;
};

}  // namespace vz
