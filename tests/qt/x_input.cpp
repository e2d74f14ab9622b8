/*
 * Turns virtual-key codes, points and button numbers into XTest events on the caller's connection.
 * A key passes two lookups, from code to keysym and from keysym to keycode, and if either finds
 * nothing no event is sent. Whatever is sent is flushed before returning, so it does not wait in
 * the client's buffer for a later request.
 */
#include "x_input.h"

#include <xcb/xtest.h>

#include "platform/qt/x11.h"
#include "platform/window_system.h"

namespace vz::qt::test {
namespace {

xcb_keysym_t KeySym(int virtualKey) {
  // Letters become lower-case keysyms because KeyCode compares only the unmodified column: 'C'
  // gives 'c', 0x63.
  if (virtualKey >= 'A' && virtualKey <= 'Z') return xcb_keysym_t(virtualKey - 'A' + 'a');
  if (virtualKey >= '0' && virtualKey <= '9') return xcb_keysym_t(virtualKey);
  switch (virtualKey) {
    case vk::Return: return 0xff0d;
    case vk::Escape: return 0xff1b;
    case vk::Tab: return 0xff09;
    case vk::Space: return 0x0020;
    case vk::Left: return 0xff51;
    case vk::Up: return 0xff52;
    case vk::Right: return 0xff53;
    case vk::Down: return 0xff54;
    case vk::F1: return 0xffbe;
    case vk::Apps: return 0xff67;
    default: return 0;
  }
}

// The key that gives `sym` without a modifier in the server's keyboard map.
xcb_keycode_t KeyCode(xcb_connection_t* c, xcb_keysym_t sym) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
  x11::Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
      c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), std::uint8_t(count)), nullptr));
  // A zero sym has to stop here: unused map entries are 0 too and would match.
  if (!map || sym == 0) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  const int perKey = map->keysyms_per_keycode;
  // The map is flat, perKey entries for each keycode: with first 8 and perKey 7, k = 2 reads
  // syms[14] for keycode 10.
  for (int k = 0; k < count; ++k)
    if (syms[k * perKey] == sym) return xcb_keycode_t(first + k);
  return 0;
}

}  // namespace

void TypeKey(xcb_connection_t* c, int virtualKey) {
  const xcb_keycode_t code = KeyCode(c, KeySym(virtualKey));
  if (code == 0) return;
  xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(c);
}

void MovePointer(xcb_connection_t* c, QPoint at) {
  // For motion, detail 0 means absolute coordinates on the given root.
  xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x11::Screen(c)->root, std::int16_t(at.x()),
                      std::int16_t(at.y()), 0);
  xcb_flush(c);
}

void MouseButton(xcb_connection_t* c, int button, bool down) {
  xcb_test_fake_input(c, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, std::uint8_t(button), XCB_CURRENT_TIME,
                      XCB_NONE, 0, 0, 0);
  xcb_flush(c);
}

}  // namespace vz::qt::test
