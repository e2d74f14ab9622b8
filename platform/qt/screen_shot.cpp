#include "platform/qt/screen_shot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

#include "platform/qt/x11.h"

#include <xcb/shm.h>

namespace vz::qt {

namespace {

// Rows per request, and requests outstanding: the replies waiting hold 384
// rows at most, so the shot stays the only screen-sized buffer; measured on
// a 1280 x 800 screen, 64 x 6 was the fastest of the layouts tried (1.4-1.6
// ms, Qt's grab 3.1 ms).
constexpr int kBandRows = 64;
constexpr int kBandsAhead = 6;

// Rows of the server's pixels into the shot, without the unused byte.
void CopyRows(const std::uint32_t* in, Picture& into, int top, int rows, int w) {
  for (int y = 0; y < rows; ++y) {
    Pixel* out = into.Row(top + y);
    const std::uint32_t* row = in + std::size_t(y) * std::size_t(w);
    for (int x = 0; x < w; ++x) out[x] = row[x] & 0x00FFFFFFu;  // no alpha in a shot
  }
}

bool ReadInBands(xcb_connection_t* c, const xcb_screen_t* screen, Picture& into, int left, int first, int w,
                 int h) {
  // A few bands are asked for ahead, so the server works while the last
  // one is copied.
  const int bands = (h + kBandRows - 1) / kBandRows;
  xcb_get_image_cookie_t asked[kBandsAhead];
  auto ask = [&](int band) {
    const int top = band * kBandRows, rows = std::min(kBandRows, h - top);
    asked[band % kBandsAhead] =
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, std::int16_t(left),
                      std::int16_t(first + top), std::uint16_t(w), std::uint16_t(rows), ~0u);
  };
  for (int band = 0; band < std::min(bands, kBandsAhead); ++band) ask(band);
  bool complete = true;
  for (int band = 0; band < bands; ++band) {
    x11::Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(c, asked[band % kBandsAhead], nullptr));
    if (band + kBandsAhead < bands) ask(band + kBandsAhead);
    const int top = band * kBandRows, rows = std::min(kBandRows, h - top);
    if (!reply || xcb_get_image_data_length(reply.get()) < w * rows * 4) {
      complete = false;  // every reply is still collected
      continue;
    }
    CopyRows(reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get())), into, top, rows, w);
  }
  return complete;
}

}  // namespace

Picture X11ScreenReader::NewShot(int width, int height) {
  xcb_connection_t* c = x11::Connection();
  if (!sharedWanted_ || shot_.Memory() || !c || width <= 0 || height <= 0 ||
      !x11::RootIsBgrx(c, x11::Screen(c)))
    return {};
  if (!shot_.Attach(c, std::size_t(width) * std::size_t(height) * 4)) return {};
  shotFresh_ = true;
  return Picture::Borrow(static_cast<Pixel*>(shot_.Memory()), width, height);
}

bool X11ScreenReader::ReadThroughSegment(xcb_connection_t* c, const xcb_screen_t* screen, Picture& into,
                                         int left, int top, int w, int h) {
  // Into the shot's own segment when the rows fall at their places there;
  // otherwise through the reading segment and a copy.
  const bool straight =
      shot_.Memory() && into.Row(0) == shot_.Memory() && w == into.Width() && shot_.Connection() == c;
  if (!straight) {
    const std::size_t rootBytes = std::size_t(screen->width_in_pixels) * screen->height_in_pixels * 4;
    if (reading_.Connection() != c || reading_.Bytes() < rootBytes) {
      if (!reading_.Attach(c, rootBytes)) {
        sharedRefused_ = true;
        return false;
      }
    }
  }
  const SharedSegment& segment = straight ? shot_ : reading_;
  // All planes: a plane mask without the unused byte makes the server clear
  // the image and then copy through the mask, and clearing that byte here
  // afterwards costs another pass over memory the server's core just wrote;
  // the byte is left as the server gives it (nothing reads it).
  x11::Reply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
      c,
      xcb_shm_get_image(c, screen->root, std::int16_t(left), std::int16_t(top), std::uint16_t(w),
                        std::uint16_t(h), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment.Id(), 0),
      nullptr));
  // Refused (the connection lost, or the server dropped the segment): the
  // bands still work where the server answers.
  if (!reply || reply->size < std::size_t(w) * h * 4) return false;
  if (!straight) CopyRows(static_cast<const std::uint32_t*>(segment.Memory()), into, 0, h, w);
  return true;
}

bool X11ScreenReader::Read(Picture& into, const QRect& primary) {
  lastShared_ = false;
  // The shot made unfilled is white wherever its first read does not write.
  const bool freshShot = shotFresh_ && shot_.Memory() && into.Row(0) == shot_.Memory();
  shotFresh_ = shotFresh_ && !freshShot;
  const auto whiteFirst = [&] {
    if (freshShot) into.Fill(PixelOf(colors::White));
  };
  xcb_connection_t* c = x11::Connection();
  const xcb_screen_t* screen = c ? x11::Screen(c) : nullptr;
  const QRect shown =
      screen ? primary.intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels)) : QRect();
  if (!c || !x11::RootIsBgrx(c, screen) || shown.topLeft() != primary.topLeft()) {
    whiteFirst();
    return false;
  }
  const int left = shown.x(), first = shown.y();
  const int w = std::min(shown.width(), into.Width());
  const int h = std::min(shown.height(), into.Height());
  if (w < into.Width() || h < into.Height()) whiteFirst();
  if (w <= 0 || h <= 0) return true;
  if (sharedWanted_ && !sharedRefused_ && ReadThroughSegment(c, screen, into, left, first, w, h)) {
    lastShared_ = true;
    return true;
  }
  if (w == into.Width() && h == into.Height()) whiteFirst();
  return ReadInBands(c, screen, into, left, first, w, h);
}

void GrabScreenWithQt(Picture& into) {
  const QImage shot =
      QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  const int w = std::min(shot.width(), into.Width()), h = std::min(shot.height(), into.Height());
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const Pixel*>(shot.constScanLine(y));
    Pixel* out = into.Row(y);
    for (int x = 0; x < w; ++x) out[x] = in[x] & 0x00FFFFFFu;
  }
}

}  // namespace vz::qt
