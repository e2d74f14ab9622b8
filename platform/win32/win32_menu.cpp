// Popup menus: the portable item tree shown as a Win32 popup menu. Opening
// handlers run on WM_INITMENUPOPUP, before the submenu shows, and the
// submenu's items take the states the handler gave them.
#include <map>
#include <vector>

#include "platform/menus.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_window.h"

namespace vz {

struct Win32Desktop::MenuSession {
  MenuEvents& events;
  std::map<HMENU, MenuItem*> submenus;
  std::vector<MenuItem*> commands;  // command id = index + 1
};

namespace {

UINT StateFlags(const MenuItem& item) {
  return (item.Enabled ? MF_ENABLED : MF_GRAYED) | (item.Checked ? MF_CHECKED : MF_UNCHECKED);
}

HMENU Build(MenuItem& parent, Win32Desktop::MenuSession& session);

void Append(HMENU menu, MenuItem& item, Win32Desktop::MenuSession& session) {
  if (item.IsSeparator()) {
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  } else if (item.HasSubmenu()) {
    HMENU sub = Build(item, session);
    session.submenus[sub] = &item;
    AppendMenuA(menu, MF_POPUP | StateFlags(item), reinterpret_cast<UINT_PTR>(sub),
                ShownCaption(item).c_str());
  } else {
    session.commands.push_back(&item);
    AppendMenuA(menu, MF_STRING | StateFlags(item), session.commands.size(), ShownCaption(item).c_str());
  }
}

HMENU Build(MenuItem& parent, Win32Desktop::MenuSession& session) {
  HMENU menu = CreatePopupMenu();
  for (std::size_t i = 0; i < parent.Count(); ++i) Append(menu, parent[i], session);
  return menu;
}

}  // namespace

MenuItem* Win32Desktop::ShowPopupMenu(NativeWindow& owner, MenuItem& root, Point at, MenuEvents& events) {
  MenuSession session{events, {}, {}};
  win32::MenuHandle menu(Build(root, session));
  HWND hwnd = static_cast<Win32Window&>(owner).Handle();
  MenuSession* outer = std::exchange(menu_, &session);
  const UINT command = UINT(::TrackPopupMenu(
      menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, hwnd, nullptr));
  menu_ = outer;
  // Lets the menu close properly when it was opened from the notification area.
  PostMessageA(hwnd, WM_NULL, 0, 0);
  return command >= 1 && command <= session.commands.size() ? session.commands[command - 1] : nullptr;
}

void Win32Desktop::MenuOpening(HMENU submenu) {
  if (!menu_) return;
  auto it = menu_->submenus.find(submenu);
  if (it == menu_->submenus.end()) return;
  MenuItem& item = *it->second;
  menu_->events.SubmenuOpening(item);
  for (std::size_t i = 0; i < item.Count(); ++i) {
    if (item[i].IsSeparator()) continue;
    EnableMenuItem(submenu, UINT(i), MF_BYPOSITION | (item[i].Enabled ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(submenu, UINT(i), MF_BYPOSITION | (item[i].Checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

}  // namespace vz
