#include "platform/menus.h"

#include <algorithm>
#include <exception>

namespace vz {

Shortcut ShortcutOf(const KeyPress& key) {
  Shortcut s = Shortcut(key.key & 0xFF);
  if (key.shift) s |= kShortcutShift;
  if (key.ctrl) s |= kShortcutCtrl;
  if (key.alt) s |= kShortcutAlt;
  return s;
}

std::string ShortcutText(Shortcut shortcut) {
  std::string text;
  if (shortcut & kShortcutShift) text += "Shift+";
  if (shortcut & kShortcutCtrl) text += "Ctrl+";
  if (shortcut & kShortcutAlt) text += "Alt+";
  const int key = shortcut & 0xFF;
  if (key >= vk::F1 && key <= vk::F1 + 23) {
    text += "F" + std::to_string(key - vk::F1 + 1);
  } else if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
    text += char(key);
  } else {
    // The program's table of key-name texts.
    switch (key) {
      case vk::Escape: text += "Esc"; break;
      case vk::Return: text += "Enter"; break;
      case vk::Space: text += "Space"; break;
      case vk::Tab: text += "Tab"; break;
      case vk::Left: text += "Left"; break;
      case vk::Up: text += "Up"; break;
      case vk::Right: text += "Right"; break;
      case vk::Down: text += "Down"; break;
      default: return "";
    }
  }
  return text;
}

MenuItem& MenuItem::Add(std::string name, std::string caption) {
  items_.push_back(std::make_unique<MenuItem>(std::move(name), std::move(caption)));
  return *items_.back();
}

void MenuItem::Click() const {
  if (OnClick) OnClick();
}

MenuItem* MenuItem::Find(const std::string& name) {
  if (Name == name) return this;
  for (auto& item : items_) {
    if (MenuItem* found = item->Find(name)) return found;
  }
  return nullptr;
}

MenuItem* MenuItem::FindShortCut(Shortcut shortcut) {
  for (auto& item : items_) {
    if (item->ShortCut == shortcut) return item.get();
    if (MenuItem* found = item->FindShortCut(shortcut)) return found;
  }
  return nullptr;
}

namespace {

// Runs the items' opening handlers while the menu is up. An error in one
// must not unwind through the window system's menu code (which may swallow
// it or be left half-way): it is kept, and raised once the menu has closed.
class OpeningHandlers : public MenuEvents {
 public:
  void SubmenuOpening(MenuItem& item) override {
    if (!item.Enabled || failure) return;
    try {
      item.Click();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  std::exception_ptr failure;
};

}  // namespace

void PopupMenu::Popup(NativeWindow& owner, Point screen) {
  OpeningHandlers handlers;
  MenuItem* chosen = system_.ShowPopupMenu(owner, Items, screen, handlers);
  // The error box reports the failed opening; nothing chosen after it runs.
  if (handlers.failure) std::rethrow_exception(handlers.failure);
  if (chosen && chosen->Enabled && !chosen->HasSubmenu() && !chosen->IsSeparator()) chosen->Click();
}

bool PopupMenu::TakeShortcut(const KeyPress& key) {
  MenuItem* item = Items.FindShortCut(ShortcutOf(key));
  if (!item) return false;
  if (item->Enabled) item->Click();
  return true;
}

PopupMenu::~PopupMenu() {
  // A listener may stop listening while it hears: walk a copy.
  const std::vector<MenuRemovalListener*> listeners = listeners_;
  for (MenuRemovalListener* listener : listeners) listener->MenuRemoved(this);
}

void PopupMenu::AddRemovalListener(MenuRemovalListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
    listeners_.push_back(&listener);
}

void PopupMenu::RemoveRemovalListener(MenuRemovalListener& listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

std::string ShownCaption(const MenuItem& item) {
  if (item.ShortCut == 0 || item.HasSubmenu()) return item.Caption;
  return item.Caption + "\t" + ShortcutText(item.ShortCut);
}

}  // namespace vz
