// Reading an X server's pixels back, for the benchmarks that watch what a
// window shows (the felt speed of a key, the first picture at start-up).
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// One pixel of a drawable as the server has it now (0x00RRGGBB); ~0u when it
// cannot say.
inline std::uint32_t PixelAt(xcb_connection_t* c, xcb_drawable_t from, int x, int y) {
  Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, from, std::int16_t(x), std::int16_t(y), 1, 1, ~0u),
      nullptr));
  if (!image || xcb_get_image_data_length(image.get()) < 4) return ~0u;
  std::uint32_t p;
  std::memcpy(&p, xcb_get_image_data(image.get()), 4);
  return p & 0xFFFFFFu;
}
