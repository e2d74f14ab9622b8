// The X server under Qt, for the few things Qt does not ask it: the
// connection, the screen, replies that free themselves, atoms and 32-bit
// properties.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace vz::qt::x11 {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// Qt's own connection; null off X11 and once the server has dropped it.
xcb_connection_t* Connection();
// The screen the program's display name names (":0.1" the second), as Qt
// took it: its root window, depth and visual.
const xcb_screen_t* Screen(xcb_connection_t* c);
// XCB_ATOM_NONE when it fails, or, with `onlyIfExists`, when no one made it yet.
xcb_atom_t Atom(xcb_connection_t* c, std::string_view name, bool onlyIfExists = false);
// The 32-bit values of a window's property, empty when it is not there.
std::vector<std::uint32_t> Values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                  xcb_atom_t type);
// The same two questions in halves, so that several go to the server
// before the first answer is awaited (one round trip for them all).
xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* c, std::string_view name, bool onlyIfExists = false);
xcb_atom_t AtomOf(xcb_connection_t* c, xcb_intern_atom_cookie_t asked);
xcb_get_property_cookie_t AskValues(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type);
std::vector<std::uint32_t> ValuesOf(xcb_connection_t* c, xcb_get_property_cookie_t asked);
// Where a window's top-left corner lies on its screen, and its size, as the
// server has them now (one round trip); false when it cannot say.
bool RectOnScreen(xcb_connection_t* c, xcb_window_t window, int& x, int& y, int& width, int& height);
// Moves a window's top-left to (x, y) on the server, its size as it is.
void MoveWindow(xcb_connection_t* c, xcb_window_t window, int x, int y);
// Makes a window transient for no other (a window manager then places and
// stacks it as a window of its own, not as a dialog of that one).
void TransientForNothing(xcb_connection_t* c, xcb_window_t window);
// Whether the root window's pixels are 32-bit words of 0x00RRGGBB in the
// machine's byte order, as a picture's pixels are.
bool RootIsBgrx(xcb_connection_t* c, const xcb_screen_t* screen);
// Asks for a window to be mapped in its normal state, not minimised (the
// initial state of its WM_HINTS), where it has hints.
void MapNormally(xcb_connection_t* c, xcb_window_t window);
// Whether the window manager shows the window now (its WM_STATE is normal).
bool ShownByManager(xcb_connection_t* c, xcb_window_t window);
// Waits, at most `milliseconds`, until the window manager has let go of a
// window the program took off the screen (its WM_STATE gone or withdrawn):
// before that, mapping it again may go unheard.
void WaitUntilWithdrawn(xcb_connection_t* c, xcb_window_t window, int milliseconds);
// Asks the window manager to bring the window to the front and give it the
// keyboard, as a taskbar asks it on the user's click.
void ActivateAsTaskbar(xcb_connection_t* c, xcb_window_t window);
// Whether a window manager runs now that says it keeps `feature` (an atom of
// _NET_SUPPORTED). One that has gone leaves its properties on the root
// window, its active window among them; its check window no longer names
// itself then.
bool ManagerSupports(xcb_connection_t* c, xcb_atom_t feature);

}  // namespace vz::qt::x11
