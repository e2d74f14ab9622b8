// Real input for the Qt tests: key presses and mouse buttons sent to the X
// server through XTest, as a keyboard and a mouse give them, so that the
// window with the keyboard, grabs and popups decide where each goes.
#pragma once

#include <xcb/xcb.h>

#include <QPoint>

namespace vz::qt::test {

// The virtual-key codes the program uses (letters, digits, Enter, Esc, Tab,
// Space, the arrows) as an X key press and release.
void TypeKey(xcb_connection_t* c, int virtualKey);
// Moves the pointer to a point of the X screen.
void MovePointer(xcb_connection_t* c, QPoint at);
// Presses or releases a mouse button (1 left, 3 right) where the pointer is.
void MouseButton(xcb_connection_t* c, int button, bool down);

}  // namespace vz::qt::test
