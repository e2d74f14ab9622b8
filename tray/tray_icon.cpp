/*
 * Turns shell notifications for notification-area icons into events and popup menus. Each icon
 * enters a shared list under a numeric identifier and pushes its picture, tip and visibility to
 * the shell through NotifyShell. Mouse callbacks arrive at one router, which looks the icon up by
 * identifier, remembers it as ActiveIcon and runs the matching handler or menu. A single click is
 * reported only after a timed wait on a separate thread, which hands its end back to the
 * user-interface thread through a relay that can outlive the router.
 */
#include "tray/tray_icon.h"

#include <thread>

#include "platform/forms.h"

namespace vz {

namespace {
constexpr std::size_t kTipBytes = 62;
// Mouse messages the shell passes on.
}  // namespace

// --- the list and the callback window ----------------------------------------

TrayIcon* TrayIconRegistry::Find(int id) const {
  // Keys are stored as decimal text, so the number is converted once and compared as text: 7
  // matches "7". An unknown identifier gives null.
  const std::string key = std::to_string(id);
  for (const auto& [text, icon] : entries_) {
    if (text == key) return icon;
  }
  return nullptr;
}

TrayCallbackRouter& TrayIconRegistry::EnsureRouter() {
  // Created on first need, when an icon is first added to the shell, and shared from then on until
  // ReleaseRouter.
  if (!router_) router_ = std::make_unique<TrayCallbackRouter>(*this, system_);
  return *router_;
}

TrayCallbackRouter::TrayCallbackRouter(TrayIconRegistry& list, WindowSystem& system)
    : list_(list), system_(system), relay_(std::make_shared<Relay>()) {
  relay_->system = &system;
  relay_->window = this;
}

TrayCallbackRouter::~TrayCallbackRouter() {
  // Taking the lock waits out a thread that is in the middle of its hand-over. Waits that end
  // later find null pointers and do nothing.
  std::lock_guard<std::mutex> lock(relay_->mutex);
  relay_->system = nullptr;
  relay_->window = nullptr;
}

std::function<void(int, TrayMouse)> TrayCallbackRouter::Callback() {
  // The function holds a plain pointer to this router, so it may be called only while the router
  // lives.
  return [this](int id, TrayMouse event) { HandleCallback(id, event); };
}

void TrayCallbackRouter::StartSingleClickWait() {
  // The wait's length is read when it starts. The thread touches no state and
  // no object but the relay, which tells it whether this window still lives.
  const int wait = system_.DoubleClickTime() + 50;
  // The thread's own reference keeps the relay and its mutex alive even if the router is destroyed
  // during the sleep.
  std::shared_ptr<Relay> relay = relay_;
  ++relay->waiting;
  std::thread([relay, wait] {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    std::lock_guard<std::mutex> lock(relay->mutex);
    if (relay->system) {
      // The relay's mutex is held here and the queued function locks it again, so that function
      // must run later, not inside this call.
      relay->system->RunOnUiThread([relay] {
        TrayCallbackRouter* window = nullptr;
        {
          std::lock_guard<std::mutex> inner(relay->mutex);
          // Only the pointer is copied under the lock. ClickWaitDone runs handlers, and one that
          // destroyed the router would otherwise deadlock in its destructor.
          window = relay->window;
        }
        if (window) window->ClickWaitDone();
      });
    }
    --relay->waiting;  // after the hand-over is queued
  }).detach();
}

void TrayCallbackRouter::ClickWaitDone() {
  TrayIcon* icon = ActiveIcon;
  if (!icon) return;
  // Handlers run as any event of the owner form does: a failure is reported.
  icon->owner_.App().Dispatch([icon] {
    // ClickPending is false here if a second button release or SetEnabled(false) cancelled the
    // click during the wait.
    if (icon->OnClick && icon->ClickPending) icon->OnClick(*icon);
  });
  icon->ClickPending = false;
}

void TrayCallbackRouter::HandleCallback(int id, TrayMouse event) {
  TrayIcon* icon = list_.Find(id);
  if (!icon) return;
  // Set before the enabled check, so a disabled icon also becomes the active one, though it gets
  // no events.
  ActiveIcon = icon;
  if (!icon->Enabled()) return;
  icon->owner_.App().Dispatch([&] { Act(*icon, event); });
}

void TrayCallbackRouter::Act(TrayIcon& target, TrayMouse event) {
  TrayIcon* icon = &target;
  const Point p = system_.CursorPos();
  switch (event) {
    case TrayMouse::Move:
      if (icon->OnMouseMove) icon->OnMouseMove(*icon, 0, p.x, p.y);
      break;
    case TrayMouse::LeftDown:
      // An automatic menu takes precedence: OnMouseDown is not called when the menu opens.
      if (icon->LeftButtonMenu() && icon->AutoPopup) {
        icon->Popup(*icon->LeftButtonMenu(), p.x, p.y);
      } else if (icon->OnMouseDown) {
        icon->OnMouseDown(*icon, MouseButton::Left, kLeftButtonDown, p.x, p.y);
      }
      break;
    case TrayMouse::LeftUp:
      // A mouse-up handler replaces click detection: with OnMouseUp set, no wait starts.
      if (icon->OnMouseUp) {
        icon->OnMouseUp(*icon, MouseButton::Left, kLeftButtonDown, p.x, p.y);
      } else if (!icon->OnClick) {
        icon->ClickPending = false;
      } else if (icon->ClickPending) {
        icon->ClickPending = false;
      } else {
        icon->ClickPending = true;
        StartSingleClickWait();
      }
      break;
    case TrayMouse::LeftDouble:
      // A double click arrives as down, up, double, up. The first up sets the flag and starts the
      // wait, this keeps it set, and the last up clears it, so the wait ends without OnClick.
      icon->ClickPending = true;
      if (icon->OnDblClick) icon->OnDblClick(*icon);
      break;
    case TrayMouse::RightDown:
      if (icon->RightButtonMenu() && icon->AutoPopup) {
        icon->Popup(*icon->RightButtonMenu(), p.x, p.y);
      } else if (icon->OnMouseDown) {
        icon->OnMouseDown(*icon, MouseButton::Right, kRightButtonDown, p.x, p.y);
      }
      break;
    case TrayMouse::RightUp:
      if (icon->OnMouseUp) icon->OnMouseUp(*icon, MouseButton::Right, kRightButtonDown, p.x, p.y);
      break;
    case TrayMouse::RightDouble: break;
    case TrayMouse::MiddleDown:
      if (icon->OnMouseDown) icon->OnMouseDown(*icon, MouseButton::Middle, kMiddleButtonDown, p.x, p.y);
      break;
    case TrayMouse::MiddleUp:
      if (icon->OnMouseUp) icon->OnMouseUp(*icon, MouseButton::Middle, kMiddleButtonDown, p.x, p.y);
      break;
    case TrayMouse::Other: break;
  }
}

// --- the icon ----------------------------------------------------------------

TrayIcon::TrayIcon(TrayIconRegistry& list, Form& owner) : list_(list), owner_(owner) {
  // New entries go to the end, so the last identifier is the highest. With 1, 2 and 3, removing 2
  // makes the next one 4, while removing 3 makes it 3 again.
  iconId_ = list.entries_.empty() ? 1 : std::stoi(list.entries_.back().first) + 1;
  if (list.entries_.size() >= std::size_t(kMaxTrayIcons)) throw TrayIconError(kTrayFailureText);
  list.entries_.push_back({std::to_string(iconId_), this});
  notifyData_.id = iconId_;
  notifyData_.callbackMessage = kTrayCallbackMessage;
}

TrayIcon::~TrayIcon() {
  // Emptying both slots also ends the removal notices, so no menu keeps a reference to this icon.
  SetLeftButtonMenu(nullptr);
  SetRightButtonMenu(nullptr);
  if (iconAdded_) NotifyShell(Shell::Delete);
  auto& entries = list_.entries_;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->second == this) {
      entries.erase(it);
      break;
    }
  }
  // A click wait may still be running. With ActiveIcon null, ClickWaitDone returns at once.
  if (TrayCallbackRouter* window = list_.Router(); window && window->ActiveIcon == this) {
    window->ActiveIcon = nullptr;
  }
}

void TrayIcon::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled) ClickPending = false;
}

void TrayIcon::SetIcon(std::optional<IconArt> icon) {
  // An empty value never returns here, so clearing the picture always goes on to hide the icon.
  if (icon == icon_ && icon) return;  // the same picture again
  if (!icon) {
    icon_.reset();
    SetVisible(false);
    return;
  }
  icon_ = icon;
  IconPictureChanged();
}

void TrayIcon::SetTip(const std::string& tip) {
  // The first 62 bytes, even inside a double-byte character.
  const std::string cut = tip.substr(0, kTipBytes);
  // Compared after the cut, so tips that differ only beyond byte 62 cause no shell call.
  if (cut == tooltip_) return;
  tooltip_ = cut;
  if (iconAdded_) NotifyShell(Shell::Modify);
}

void TrayIcon::SetVisible(bool visible) {
  if (visible == visible_) return;
  // Without a picture the icon stays hidden: SetVisible(true) then stores false.
  visible_ = visible && icon_.has_value();
  if (loading_) return;
  if (visible_) {
    NotifyShell(Shell::Add);
  } else if (iconAdded_) {
    NotifyShell(Shell::Delete);
  }
}

void TrayIcon::EndLoading() {
  loading_ = false;
  // Does nothing when the icon is not visible, since Add checks that itself.
  NotifyShell(Shell::Add);
}

void TrayIcon::SetPopupMenu(PopupMenu*& slot, PopupMenu* menu) {
  PopupMenu* old = slot;
  // The slot changes before the test below, which must see the new state. If both slots held one
  // menu and the left is cleared, the right still refers to it and the notices continue.
  slot = menu;
  if (menu) menu->AddRemovalListener(*this);
  // The old menu stops notifying once neither slot refers to it.
  if (old && old != leftButtonMenu_ && old != rightButtonMenu_) old->RemoveRemovalListener(*this);
}

void TrayIcon::MenuRemoved(PopupMenu* menu) {
  if (leftButtonMenu_ == menu) leftButtonMenu_ = nullptr;
  if (rightButtonMenu_ == menu) rightButtonMenu_ = nullptr;
}

void TrayIcon::IconPictureChanged() {
  if (iconAdded_) NotifyShell(Shell::Modify);
}

void TrayIcon::NotifyShell(Shell action) {
  // The data is rebuilt from the current fields before every action, so callers only change a
  // field and name the action.
  notifyData_.hasIcon = icon_.has_value();
  if (icon_) notifyData_.icon = *icon_;
  notifyData_.tip = tooltip_;
  // An empty tip leaves out its flag; the message and icon flags are always set.
  notifyData_.fields = kNotifyMessage | kNotifyIcon | (tooltip_.empty() ? 0u : std::uint32_t(kNotifyTip));
  WindowSystem& system = list_.system_;
  switch (action) {
    case Shell::Add: {
      if (!visible_) return;
      TrayCallbackRouter& window = list_.EnsureRouter();
      if (!system.NotifyIcon(NotifyAction::Add, notifyData_, window.Callback()))
        throw TrayIconError(kTrayFailureText);
      // Reached only on success, so after a failed Add the later Modify and Delete calls are
      // skipped.
      iconAdded_ = true;
      break;
    }
    case Shell::Modify:
      if (!system.NotifyIcon(NotifyAction::Modify, notifyData_, nullptr))
        throw TrayIconError(kTrayFailureText);
      break;
    case Shell::Delete:
      // The result is not checked, unlike the other two actions; the destructor also comes through
      // here.
      system.NotifyIcon(NotifyAction::Delete, notifyData_, nullptr);
      iconAdded_ = false;
      break;
  }
}

void TrayIcon::Popup(PopupMenu& menu, int x, int y) {
  // Bring the owner form to the front first, so that the menu closes when the
  // user clicks elsewhere.
  owner_.Window().SetForeground();
  // Handles the messages already queued, including those from the change of foreground window,
  // before the menu opens.
  owner_.App().ProcessMessages();
  menu.Popup(owner_.Window(), {x, y});
}

}  // namespace vz
