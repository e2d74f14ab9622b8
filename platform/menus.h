// Popup menus: the item tree with captions, access keys, shortcuts, enabled
// and checked flags and click handlers. An item's click handler also runs just
// before its submenu opens (when the item is enabled), so that it can set its
// submenu's items.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace vz {

// A shortcut: virtual-key code plus modifier bits.
using Shortcut = std::uint16_t;
constexpr Shortcut kShortcutShift = 0x2000, kShortcutCtrl = 0x4000, kShortcutAlt = 0x8000;

Shortcut ShortcutOf(const KeyPress& key);
// "Ctrl+C", "F2", "Esc": modifier names, then the key's name.
std::string ShortcutText(Shortcut shortcut);

class MenuItem {
 public:
  MenuItem() = default;
  MenuItem(std::string name, std::string caption) : Name(std::move(name)), Caption(std::move(caption)) {}
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  std::string Name;     // the component name
  std::string Caption;  // Shift-JIS; "&" marks the access key; "-" makes a separator
  bool Enabled = true;
  bool Checked = false;
  Shortcut ShortCut = 0;
  std::function<void()> OnClick;

  MenuItem& Add(std::string name, std::string caption);
  std::size_t Count() const { return items_.size(); }
  MenuItem& operator[](std::size_t i) const { return *items_[i]; }
  bool IsSeparator() const { return Caption == "-"; }
  bool HasSubmenu() const { return !items_.empty(); }
  // Runs the click handler, if there is one.
  void Click() const;
  // Depth first, this item included.
  MenuItem* Find(const std::string& name);
  MenuItem* FindShortCut(Shortcut shortcut);

 private:
  std::vector<std::unique_ptr<MenuItem>> items_;
};

// The text a menu shows for an item: its caption, then a tab and its
// shortcut, except on an item that opens a submenu, which shows its arrow
// there (the shortcut still works).
std::string ShownCaption(const MenuItem& item);

// What the window system calls back while it shows a popup menu.
class MenuEvents {
 public:
  virtual ~MenuEvents() = default;
  // The submenu of `item` is about to show; its items may change first.
  virtual void SubmenuOpening(MenuItem& item) = 0;
};

class PopupMenu;

// A component that holds a reference to a popup menu and must hear when the
// menu goes away (the removal notice).
class MenuRemovalListener {
 public:
  virtual void MenuRemoved(PopupMenu* menu) = 0;

 protected:
  ~MenuRemovalListener() = default;
};

class PopupMenu {
 public:
  explicit PopupMenu(WindowSystem& system) : system_(system) {}
  // Every listener hears of the menu's end before it is gone.
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;
  MenuItem Items;  // the root; its caption is unused

  // Asks the menu to send `listener` its removal notice (once, however often asked).
  void AddRemovalListener(MenuRemovalListener& listener);
  void RemoveRemovalListener(MenuRemovalListener& listener);

  // Opens the menu with its top-left corner at a screen point, owned by a
  // window; runs the chosen item's click handler when it is enabled.
  void Popup(NativeWindow& owner, Point screen);
  // A key press that matches an item's shortcut is taken (true) whether the
  // item is enabled or not; only an enabled item's click handler runs.
  bool TakeShortcut(const KeyPress& key);

 private:
  WindowSystem& system_;
  std::vector<MenuRemovalListener*> listeners_;
};

}  // namespace vz
