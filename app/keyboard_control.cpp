// Keyboard control: the arrow keys move the window one pixel, Shift with Up or
// Down sizes it, Ctrl puts its top-left corner on the mouse cursor, F1 opens
// the command menu.
#include "app/lens_state.h"
#include "app/lens_window.h"

namespace vz {

void LensWindow::HandleKeyDown(const KeyPress& key) {
  if (lensState.shotTaken) {
    const Rect r = BoundsRect();
    const int w = r.Width(), h = r.Height();
    if (key.shift) {
      if (key.key == vk::Up) SetBounds(r.left, r.top, w + 1, h + 1);
      if (key.key == vk::Down) SetBounds(r.left, r.top, w - 1, h - 1);
    } else {
      switch (key.key) {
        case vk::Up: SetBounds(r.left, r.top - 1, w, h); break;
        case vk::Down: SetBounds(r.left, r.top + 1, w, h); break;
        case vk::Left: SetBounds(r.left - 1, r.top, w, h); break;
        case vk::Right: SetBounds(r.left + 1, r.top, w, h); break;
        default: break;
      }
    }
    if (key.ctrl) {
      // Whatever the key, after any change above; the size stays as it is now.
      const Point cursor = App().System().CursorPos();
      SetBounds(cursor.x, cursor.y, Width(), Height());
    }
  }
  // F1 opens the command menu below the title bar, in every state.
  if (key.key == vk::F1) {
    commandMenu.Popup(Window(), {Left() + lensState.nonClientWidth, Top() + lensState.nonClientHeight});
  }
}

}  // namespace vz
