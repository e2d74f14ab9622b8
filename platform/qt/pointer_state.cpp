/*
 * Fetches the pointer's button mask from the X server in one blocking round trip.
 */
#include "platform/qt/pointer_state.h"

#include "platform/qt/x11.h"

namespace vz::qt {

bool PointerButtonHeld() {
  xcb_connection_t* c = x11::Connection();
  if (!c) return false;
  const x11::Reply<xcb_query_pointer_reply_t> pointer(
      xcb_query_pointer_reply(c, xcb_query_pointer(c, x11::Screen(c)->root), nullptr));
  // A failed query reads as no button held; wheel buttons 4 and 5 don't count.
  return pointer && (pointer->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3));
}

}  // namespace vz::qt
