// The notification-area icon component: an icon with a tip in the taskbar's
// notification area, whose mouse activity becomes events and popup menus.
//
// TTrayIconList holds what all icons share: the list of live icons by their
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

class TForm;
class TTrayIcon;

// The component's failure: the class library's out-of-memory exception.
class EOutOfMemory : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
constexpr const char* kTrayFailureText = "タスクトレイにアイコンを登録できません。";
constexpr std::uint32_t kTrayCallbackMessage = 0x04C8;  // WM_USER + 200
constexpr int kMaxTrayIcons = 100;

enum class TMouseButton { Left, Right, Middle };
// Mouse flags in an event's shift state.
constexpr int ssLeft = 8, ssRight = 16, ssMiddle = 32;

// Receives the shell's notifications for all icons, on the user-interface
// thread; a click wait hands its end here.
class TCallbackWindow {
 public:
  TCallbackWindow(class TTrayIconList& list, WindowSystem& system);
  ~TCallbackWindow();
  TCallbackWindow(const TCallbackWindow&) = delete;
  TCallbackWindow& operator=(const TCallbackWindow&) = delete;

  TTrayIcon* ActiveIcon = nullptr;  // of the latest callback whose identifier was found
  void HandleCallback(int id, int mouseMessage);
  void ClickWaitDone();
  // Starts a single-click wait (TSingleClick): double-click time + 50 ms on a
  // thread of its own, then ClickWaitDone on the user-interface thread.
  void StartSingleClickWait();
  std::function<void(int, int)> Callback();
  // Waits still sleeping, whose ends are not yet handed over.
  int WaitsRunning() const { return relay_->waiting.load(); }

 private:
  // The action of one mouse message on an enabled icon.
  void Act(TTrayIcon& icon, int message);
  // What a waiting thread may reach: cleared when this window goes.
  struct Relay {
    std::mutex mutex;
    WindowSystem* system = nullptr;
    TCallbackWindow* window = nullptr;
    std::atomic<int> waiting{0};
  };
  TTrayIconList& list_;
  WindowSystem& system_;
  std::shared_ptr<Relay> relay_;
};

class TTrayIconList {
 public:
  explicit TTrayIconList(WindowSystem& system) : system_(system) {}
  // Entries of (decimal identifier, icon), in insertion order.
  const std::vector<std::pair<std::string, TTrayIcon*>>& Entries() const { return entries_; }
  TTrayIcon* Find(int id) const;
  TCallbackWindow* CallbackWindow() const { return callbackWindow_.get(); }
  TCallbackWindow& EnsureCallbackWindow();
  // The callback window belongs to the owner form of the icon that made it.
  void ReleaseCallbackWindow() { callbackWindow_.reset(); }

 private:
  friend class TTrayIcon;
  WindowSystem& system_;
  std::vector<std::pair<std::string, TTrayIcon*>> entries_;
  std::unique_ptr<TCallbackWindow> callbackWindow_;
};

class TTrayIcon : public MenuRemovalListener {
 public:
  using NotifyEvent = std::function<void(TTrayIcon&)>;
  using MouseMoveEvent = std::function<void(TTrayIcon&, int shift, int x, int y)>;
  using MouseEvent = std::function<void(TTrayIcon&, TMouseButton, int shift, int x, int y)>;

  // Registers the icon; throws EOutOfMemory when 100 icons live already.
  TTrayIcon(TTrayIconList& list, TForm& owner, bool designMode = false);
  ~TTrayIcon();
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;

  // Published properties.
  int AnimateRate() const { return animateRate_; }
  void SetAnimateRate(int rate);
  bool AutoPopup = true;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  const std::optional<IconArt>& Icon() const { return icon_; }
  void SetIcon(std::optional<IconArt> icon);
  // The menus of the left and the right button; the icon asks each for its
  // removal notice, so a menu that goes away first leaves no reference here.
  TPopupMenu* LBPopupMenu() const { return lbPopupMenu_; }
  TPopupMenu* RBPopupMenu() const { return rbPopupMenu_; }
  void SetLBPopupMenu(TPopupMenu* menu) { SetPopupMenu(lbPopupMenu_, menu); }
  void SetRBPopupMenu(TPopupMenu* menu) { SetPopupMenu(rbPopupMenu_, menu); }
  const std::string& TipHelp() const { return tipHelp_; }
  void SetTipHelp(const std::string& tip);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  NotifyEvent OnClick, OnDblClick;
  MouseMoveEvent OnMouseMove;
  MouseEvent OnMouseDown, OnMouseUp;

  // Loading from the owner's design: property changes only store their values
  // until Loaded, the end of loading, where the icon shows itself when Visible.
  void BeginLoading() { loading_ = true; }
  void Loaded();
  // A popup menu is going away: references to it are cleared.
  void MenuRemoved(TPopupMenu* menu) override;

  int IconID() const { return iconId_; }
  bool IconAdded() const { return iconAdded_; }
  bool ClickPending = false;
  const NotifyIconData& NotifyData() const { return notifyData_; }

 private:
  friend class TCallbackWindow;
  enum class Shell { Add, Modify, Delete };
  void NotifyShell(Shell action);
  void IconPictureChanged();
  void Popup(TPopupMenu& menu, int x, int y);
  void SetPopupMenu(TPopupMenu*& slot, TPopupMenu* menu);
  TPopupMenu* lbPopupMenu_ = nullptr;
  TPopupMenu* rbPopupMenu_ = nullptr;

  TTrayIconList& list_;
  TForm& owner_;
  bool designMode_;
  bool loading_ = false;
  int animateRate_ = 500;
  bool enabled_ = true;
  std::optional<IconArt> icon_;
  std::string tipHelp_ = "TipHelp";
  bool visible_ = false;
  int iconId_ = 0;
  bool iconAdded_ = false;
  NotifyIconData notifyData_;
};

}  // namespace vz
