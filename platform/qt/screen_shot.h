// The shot of the primary screen, two ways: straight from the X server (the
// program's way where the server's pixels are 32-bit BGRX, as they are at
// depth 24 on the common little-endian machines), or through Qt's grab
// (anywhere else, Wayland included). Both copy the screen's top-left part
// that fits into `into`, unscaled.
#pragma once

#include <xcb/xcb.h>

#include <QRect>
#include <cstddef>
#include <cstdint>

#include "platform/picture.h"
#include "platform/qt/shared_segment.h"

namespace vz::qt {

// Reads the primary screen from the X server. Through shared memory
// (MIT-SHM) where the server offers it: the server writes the pixels into a
// segment both see, in one request. The shot NewShot makes is such a segment
// itself, so nothing is copied; any other picture is read through a segment
// of the root window's size, made on the first read and kept, and a copy. In
// bands over the connection where the server offers no shared memory (a
// display on another machine).
class X11ScreenReader {
 public:
  // `sharedMemory` false reads in bands always (for comparison).
  explicit X11ScreenReader(bool sharedMemory = true) : sharedWanted_(sharedMemory) {}
  X11ScreenReader(const X11ScreenReader&) = delete;
  X11ScreenReader& operator=(const X11ScreenReader&) = delete;

  // `primary` is the primary screen's place among all the display's
  // screens. False when the display is not X11, its pixels are laid out
  // otherwise, or the place starts outside the root window (`into`
  // untouched then), or when the server stops answering midway (the rows
  // read so far are in `into`).
  bool Read(Picture& into, const QRect& primary);
  // Whether the last read went through shared memory.
  bool ReadShared() const { return lastShared_; }

  // A picture for the screen shot whose pixels are a segment shared with the
  // X server: a read of the whole width into it is written there by the
  // server itself and copied nowhere. Made once, unfilled (the first read
  // writes every pixel; a first read that fails fills it white); it lives as
  // long as this reader. Empty where the server offers no shared memory or
  // its pixels are laid out otherwise.
  Picture NewShot(int width, int height);

 private:
  bool ReadThroughSegment(xcb_connection_t* c, const xcb_screen_t* screen, Picture& into, int left, int top,
                          int w, int h);

  bool sharedWanted_;
  bool sharedRefused_ = false;  // the server said no once: bands from then on
  bool lastShared_ = false;
  SharedSegment reading_;   // the reads into other pictures go through it
  SharedSegment shot_;      // the pixels of the picture NewShot made
  bool shotFresh_ = false;  // no read has written the shot yet
};

void GrabScreenWithQt(Picture& into);

}  // namespace vz::qt
