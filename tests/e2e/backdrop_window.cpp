// A picture in a window of its own, at the screen's top left or where asked,
// for the lens to show: another program in front, which takes the keyboard when activated
// but answers no key and no click (a picture viewer's command windows, opened
// by a stray click or key, were seen taking the keyboard from the lens).
// Reads a binary PPM (P6, 8 bits a channel) on standard input; the
// arguments are the title ("backdrop" if none) and the place, x and y. Runs until it is killed or its
// display goes away.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom
};

bool ReadPpm(std::istream& in, Picture& picture) {
  std::string magic;
  int maxValue = 0;
  in >> magic >> picture.width >> picture.height >> maxValue;
  if (magic != "P6" || maxValue != 255 || picture.width <= 0 || picture.height <= 0 ||
      picture.width > 16384 || picture.height > 16384)
    return false;
  in.get();  // the one white-space character before the samples
  std::vector<unsigned char> samples(std::size_t(picture.width) * std::size_t(picture.height) * 3);
  if (!in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size()))) return false;
  picture.pixels.resize(samples.size() / 3);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] =
        std::uint32_t(samples[3 * i]) << 16 | std::uint32_t(samples[3 * i + 1]) << 8 | samples[3 * i + 2];
  return true;
}

xcb_visualtype_t* RootVisual(xcb_screen_t* screen) {
  for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths))
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
      if (visuals.data->visual_id == screen->root_visual) return visuals.data;
  return nullptr;
}

void SetText(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
             const std::string& text) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 8, std::uint32_t(text.size()),
                      text.data());
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string title = argc > 1 ? argv[1] : "backdrop";
  const int x = argc > 3 ? std::atoi(argv[2]) : 0, y = argc > 3 ? std::atoi(argv[3]) : 0;
  Picture picture;
  if (!ReadPpm(std::cin, picture)) {
    std::cerr << "backdrop_window: expected a binary PPM with 8-bit samples on standard input\n";
    return 2;
  }
  int screenNumber = 0;  // the screen DISPLAY names
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c)) {
    std::cerr << "backdrop_window: cannot open the display\n";
    return 1;
  }
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (; screenNumber > 0 && screens.rem > 1; --screenNumber) xcb_screen_next(&screens);
  xcb_screen_t* screen = screens.data;
  const xcb_visualtype_t* visual = RootVisual(screen);
  if (screen->root_depth != 24 || !visual || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
      visual->blue_mask != 0xFF) {
    std::cerr << "backdrop_window: the screen is not 24-bit true colour\n";
    return 1;
  }
  const auto width = std::uint16_t(picture.width), height = std::uint16_t(picture.height);

  // The picture lives in a pixmap the server paints the window from, so the
  // program has no drawing of its own to do.
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, 24, pixmap, screen->root, width, height);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, pixmap, 0, nullptr);
  const int rowBytes = picture.width * 4;
  const int rowsPerRequest =
      std::max(1, int((xcb_get_maximum_request_length(c) * 4 - 64) / std::uint32_t(rowBytes)));
  for (int top = 0; top < picture.height; top += rowsPerRequest) {
    const int rows = std::min(rowsPerRequest, picture.height - top);
    xcb_put_image(
        c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width, std::uint16_t(rows), 0, std::int16_t(top), 0, 24,
        std::uint32_t(rows * rowBytes),
        reinterpret_cast<const std::uint8_t*>(picture.pixels.data() + std::size_t(top) * picture.width));
  }

  // Events: none asked for beyond the structure's, so keys and clicks
  // change nothing.
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t values[] = {pixmap, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(c, 24, window, screen->root, std::int16_t(x), std::int16_t(y), width, height, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
  SetText(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title);
  SetText(c, window, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), title);
  SetText(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, std::string("backdrop\0Backdrop\0", 18));
  // Placed where it asks (USPosition), and given the keyboard (input hint).
  const std::uint32_t normalHints[18] = {1u | 4u, std::uint32_t(x), std::uint32_t(y), width, height};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                      18, normalHints);
  const std::uint32_t wmHints[9] = {1u, 1u};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, wmHints);
  xcb_map_window(c, window);
  xcb_flush(c);

  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) std::free(event);
  xcb_disconnect(c);
  return 0;
}
