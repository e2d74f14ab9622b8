#include "platform/qt/screen_shot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

#include "platform/qt/x11.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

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

X11ScreenReader::~X11ScreenReader() { DetachSegment(); }

bool X11ScreenReader::AttachSegment(xcb_connection_t* c, std::size_t bytes) {
  if (connection_ == c && bytes_ >= bytes) return true;
  DetachSegment();
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (!shm || !shm->present) return false;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* memory = shmat(id, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  x11::Reply<xcb_generic_error_t> refused(
      xcb_request_check(c, xcb_shm_attach_checked(c, segment, std::uint32_t(id), 0)));
  // Gone with the last detach, whatever happens to the program.
  shmctl(id, IPC_RMID, nullptr);
  if (refused) {
    shmdt(memory);
    return false;
  }
  connection_ = c;
  segment_ = segment;
  memory_ = memory;
  bytes_ = bytes;
  return true;
}

void X11ScreenReader::DetachSegment() {
  if (!memory_) return;
  if (connection_ == x11::Connection()) xcb_shm_detach(connection_, segment_);
  shmdt(memory_);
  memory_ = nullptr;
  bytes_ = 0;
  connection_ = nullptr;
}

bool X11ScreenReader::Read(Picture& into, const QRect& primary) {
  lastShared_ = false;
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
  const std::size_t rootBytes = std::size_t(screen->width_in_pixels) * screen->height_in_pixels * 4;
  if (sharedWanted_ && !sharedRefused_) {
    if (!AttachSegment(c, rootBytes)) {
      sharedRefused_ = true;
    } else {
      x11::Reply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
          c,
          xcb_shm_get_image(c, screen->root, std::int16_t(left), std::int16_t(first), std::uint16_t(w),
                            std::uint16_t(h), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment_, 0),
          nullptr));
      if (reply && reply->size >= std::size_t(w) * h * 4) {
        CopyRows(static_cast<const std::uint32_t*>(memory_), into, 0, h, w);
        lastShared_ = true;
        return true;
      }
      // Refused now (the connection lost, or the server dropped the segment):
      // the bands still work where the server answers.
    }
  }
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
