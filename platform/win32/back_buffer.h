// A window's back buffer: one memory DC with one 32-bit top-down DIB section,
// made again only when the client size changes. The scene is painted straight
// into the DIB's bits through a picture that borrows them, GDI draws the
// texts and icons on top, and one BitBlt puts it on the screen.
#pragma once

#include <memory>

#include "platform/picture.h"
#include "platform/win32/handles.h"

namespace vz::win32 {

class BackBuffer {
 public:
  // Gives the buffer this size (kept when it has it); false when the system
  // could not make it.
  bool Fit(HDC compatibleWith, int width, int height) {
    if (select_ && width == width_ && height == height_) return true;
    Release();
    if (width <= 0 || height <= 0) return false;
    memory_ = std::make_unique<MemoryDC>(compatibleWith);
    dib_ = std::make_unique<DibSection>(compatibleWith, width, height);
    if (!*memory_ || !dib_->bits) {
      Release();
      return false;
    }
    select_ = std::make_unique<ScopedSelect>(*memory_, dib_->bitmap);
    width_ = width;
    height_ = height;
    pixels_ = Picture::Borrow(reinterpret_cast<Pixel*>(dib_->bits), width, height);
    return true;
  }

  HDC Dc() const { return *memory_; }
  // The bits, for direct drawing; GDI's pending work on them is done first.
  Picture& Pixels() {
    GdiFlush();
    return pixels_;
  }

 private:
  void Release() {
    pixels_ = Picture();
    select_.reset();  // the bitmap leaves the DC before either goes
    dib_.reset();
    memory_.reset();
    width_ = height_ = 0;
  }

  std::unique_ptr<MemoryDC> memory_;
  std::unique_ptr<DibSection> dib_;
  std::unique_ptr<ScopedSelect> select_;
  int width_ = 0, height_ = 0;
  Picture pixels_;
};

}  // namespace vz::win32
