// A window's back buffer: one memory DC with one 32-bit top-down DIB section,
// made again only when the client size changes. The scene is painted straight
// into the DIB's bits through a picture that borrows them, GDI draws the
// texts and icons on top, and one BitBlt puts it on the screen.
#pragma once

#include "platform/picture.h"
#include "platform/win32/handles.h"

namespace vz::win32 {

class BackBuffer {
 public:
  BackBuffer() = default;
  ~BackBuffer() { Release(); }
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  // Gives the buffer this size (kept when it has it); false when the system
  // could not make it.
  bool Fit(HDC compatibleWith, int width, int height) {
    if (dib_ && width == width_ && height == height_) return true;
    Release();
    if (width <= 0 || height <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as a picture's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(compatibleWith);
    dib_ = CreateDIBSection(compatibleWith, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc_ || !dib_ || !bits) {
      Release();
      return false;
    }
    previous_ = SelectObject(dc_, dib_);
    width_ = width;
    height_ = height;
    pixels_ = Picture::Borrow(static_cast<Pixel*>(bits), width, height);
    return true;
  }

  HDC Dc() const { return dc_; }
  // The bits, for direct drawing; GDI's pending work on them is done first.
  Picture& Pixels() {
    GdiFlush();
    return pixels_;
  }

 private:
  void Release() {
    pixels_ = Picture();
    if (dc_) {
      SelectObject(dc_, previous_);  // never delete a bitmap still selected
      DeleteDC(dc_);
    }
    if (dib_) DeleteObject(dib_);
    dc_ = nullptr;
    dib_ = nullptr;
    previous_ = nullptr;
    width_ = height_ = 0;
  }

  HDC dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  int width_ = 0, height_ = 0;
  Picture pixels_;
};

}  // namespace vz::win32
