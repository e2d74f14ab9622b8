#include "platform/qt/screen_shot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

#include "platform/qt/x11.h"

namespace vz::qt {

namespace {

// Rows per request, and requests outstanding: the replies waiting hold 384
// rows at most, so the shot stays the only screen-sized buffer; measured on
// a 1280 x 800 screen, 64 x 6 was the fastest of the layouts tried (1.4-1.6
// ms, Qt's grab 3.1 ms).
constexpr int kBandRows = 64;
constexpr int kBandsAhead = 6;

// Whether the root window's pixels arrive as 32-bit words of 0x00RRGGBB in
// the machine's byte order: then a row is copied as it comes.
bool RootIsBgrx(xcb_connection_t* c, const xcb_screen_t* screen) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  constexpr std::uint32_t one = 1;
  const bool littleEndian = *reinterpret_cast<const unsigned char*>(&one) == 1;
  if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian) return false;
  int bitsPerPixel = 0;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == screen->root_depth) bitsPerPixel = f.data->bits_per_pixel;
  if (bitsPerPixel != 32 || (screen->root_depth != 24 && screen->root_depth != 32)) return false;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == screen->root_visual)
        return v.data->red_mask == 0xFF0000u && v.data->green_mask == 0xFF00u && v.data->blue_mask == 0xFFu;
  return false;
}

}  // namespace

bool GrabScreenFromX11(Picture& into, const QRect& primary) {
  xcb_connection_t* c = x11::Connection();
  if (!c) return false;
  const xcb_screen_t* screen = x11::Screen(c);
  if (!RootIsBgrx(c, screen)) return false;
  const QRect shown = primary.intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
  if (shown.topLeft() != primary.topLeft()) return false;
  const int left = shown.x(), first = shown.y();
  const int w = std::min(shown.width(), into.Width());
  const int h = std::min(shown.height(), into.Height());
  if (w <= 0 || h <= 0) return true;
  // A few bands are asked for ahead, so the server works while the last
  // one is copied.
  const int bands = (h + kBandRows - 1) / kBandRows;
  xcb_get_image_cookie_t asked[kBandsAhead];
  auto ask = [&](int band) {
    const int top = band * kBandRows, rows = std::min(kBandRows, h - top);
    asked[band % kBandsAhead] = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, std::int16_t(left),
                                              std::int16_t(first + top), std::uint16_t(w), std::uint16_t(rows), ~0u);
  };
  for (int band = 0; band < std::min(bands, kBandsAhead); ++band) ask(band);
  bool complete = true;
  for (int band = 0; band < bands; ++band) {
    x11::Reply<xcb_get_image_reply_t> reply(
        xcb_get_image_reply(c, asked[band % kBandsAhead], nullptr));
    if (band + kBandsAhead < bands) ask(band + kBandsAhead);
    const int top = band * kBandRows, rows = std::min(kBandRows, h - top);
    if (!reply || xcb_get_image_data_length(reply.get()) < w * rows * 4) {
      complete = false;  // every reply is still collected
      continue;
    }
    const auto* in = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get()));
    for (int y = 0; y < rows; ++y) {
      Pixel* out = into.Row(top + y);
      const std::uint32_t* row = in + std::size_t(y) * w;
      for (int x = 0; x < w; ++x) out[x] = row[x] & 0x00FFFFFFu;  // no alpha in a shot
    }
  }
  if (!complete) return false;
  return true;
}

void GrabScreenWithQt(Picture& into) {
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  const int w = std::min(shot.width(), into.Width()), h = std::min(shot.height(), into.Height());
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const Pixel*>(shot.constScanLine(y));
    Pixel* out = into.Row(y);
    for (int x = 0; x < w; ++x) out[x] = in[x] & 0x00FFFFFFu;
  }
}

}  // namespace vz::qt
