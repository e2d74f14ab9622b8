/*
 * Turns a picture into the bytes of a BMP file held in memory. The depth is settled first, because
 * the colour table, the row length and the pixel packing follow from it. Headers and table are
 * then filled in at fixed offsets, and the rows are packed one by one and appended from the bottom
 * up. At 8 bits and below a pixel is stored as a table index, so the function that builds the
 * table and the one that picks the index must agree on the order of entries.
 */
#include "export/bmp_writer.h"

#include <array>
#include <bit>
#include <cstring>
#include <new>

namespace vz {

namespace {

// Signed ints, so that the colour differences in Index can go below zero before they are squared.
struct Rgb {
  int r, g, b;
};

constexpr std::array<Rgb, 16> kStandard16 = {{{0, 0, 0},
                                              {128, 0, 0},
                                              {0, 128, 0},
                                              {128, 128, 0},
                                              {0, 0, 128},
                                              {128, 0, 128},
                                              {0, 128, 128},
                                              {192, 192, 192},
                                              {128, 128, 128},
                                              {255, 0, 0},
                                              {0, 255, 0},
                                              {255, 255, 0},
                                              {0, 0, 255},
                                              {255, 0, 255},
                                              {0, 255, 255},
                                              {255, 255, 255}}};

Rgb Channels(Pixel p) { return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)}; }

// Stays empty for 16, 24 and 32 bits, which makes the table size and the colour count in the
// header come out as 0.
std::vector<Rgb> Palette(int depth) {
  std::vector<Rgb> table;
  if (depth == 8) {
    for (int i = 0; i < 256; ++i)
      table.push_back({(i >> 5) * 255 / 7, ((i >> 2) & 7) * 255 / 7, (i & 3) * 255 / 3});
  } else if (depth == 4) {
    table.assign(kStandard16.begin(), kStandard16.end());
  } else if (depth == 1) {
    table = {{0, 0, 0}, {255, 255, 255}};
  }
  return table;
}

// The 8-bit case computes the position in Palette's cube directly: 0xFF8000 gives 7, 4 and 0, so
// index 7 * 32 + 4 * 4 = 240, whose entry is (255, 145, 0).
int Index(Pixel p, int depth) {
  const Rgb c = Channels(p);
  if (depth == 8) return ((c.r >> 5) << 5) | ((c.g >> 5) << 2) | (c.b >> 6);
  // The weights add up to 100, so the threshold is a grey of 128: grey 127 gives 12700 and black,
  // grey 128 gives 12800 and white.
  if (depth == 1) return (c.r * 30 + c.g * 59 + c.b * 11) >= 12800 ? 1 : 0;
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    const Rgb& k = kStandard16[std::size_t(i)];
    const int d = (k.r - c.r) * (k.r - c.r) + (k.g - c.g) * (k.g - c.g) + (k.b - c.b) * (k.b - c.b);
    // Strictly less, so the earlier entry wins a tie: grey 160 is equally far from 192 (entry 7)
    // and 128 (entry 8) and gets 7.
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

// Written byte by byte, low byte first as BMP wants it, whatever the machine's own byte order or
// the alignment of the target.
void Put16(std::uint8_t* at, std::uint32_t v) {
  at[0] = std::uint8_t(v);
  at[1] = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t v) {
  Put16(at, v & 0xFFFF);
  Put16(at + 2, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Picture& picture, int depth) {
  // Must come before Palette and the stride, which take the depth as given.
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24) depth = 32;
  const std::uint32_t w = std::uint32_t(picture.Width()), h = std::uint32_t(picture.Height());
  const std::vector<Rgb> palette = Palette(depth);
  const std::uint32_t table = std::uint32_t(palette.size()) * 4;
  // A BMP's sizes are 32-bit fields: a picture whose file would not fit them
  // cannot be written (as a picture too large for memory could not be made).
  const std::uint64_t wideStride = ((std::uint64_t(w) * std::uint32_t(depth) + 31) / 32) * 4;
  if (54 + table + wideStride * h > 0xFFFFFFFFu) throw std::bad_alloc();
  // Narrowed only after the size check. Rows are rounded up to whole 32-bit words: 3 pixels at 24
  // bits are 72 bits, so 3 words or 12 bytes, 3 of them padding.
  const std::uint32_t stride = std::uint32_t(wideStride);
  const std::uint32_t image = stride * h;

  // The headers and the colour table zeroed (the unused fields) and filled
  // in place; then the rows, each made in one zeroed row (its padding) and
  // appended, so the file's bytes are written once.
  std::vector<std::uint8_t> out;
  out.reserve(54 + std::size_t(table) + image);
  out.resize(54 + std::size_t(table));
  std::uint8_t* p = out.data();
  p[0] = 'B';
  p[1] = 'M';
  Put32(p + 2, 54 + table + image);
  Put32(p + 10, 54 + table);
  Put32(p + 14, 40);
  Put32(p + 18, w);
  Put32(p + 22, h);  // positive: bottom-up
  Put16(p + 26, 1);
  Put16(p + 28, std::uint32_t(depth));
  Put32(p + 34, image);  // compression 0 (BI_RGB) and the resolutions stay 0
  Put32(p + 46, std::uint32_t(palette.size()));
  // Table entries are blue, green, red and a fourth byte left at 0.
  std::uint8_t* at = p + 54;
  for (const Rgb& c : palette) {
    at[0] = std::uint8_t(c.b);
    at[1] = std::uint8_t(c.g);
    at[2] = std::uint8_t(c.r);
    at += 4;
  }
  std::vector<std::uint8_t> line(stride);
  // Tests before it decrements, so the unsigned counter ends cleanly after row 0 and an empty
  // picture gets no rows.
  for (std::uint32_t row = h; row-- > 0;) {
    const Pixel* in = picture.Row(int(row));
    at = line.data();
    if (depth == 32 && std::endian::native == std::endian::little) {
      // The picture's own layout, word for word (a loop the compiler
      // vectorises); the unused byte is written as 0.
      for (std::size_t x = 0; x < w; ++x) {
        const std::uint32_t v = in[x] & 0x00FFFFFF;
        std::memcpy(at + 4 * x, &v, sizeof v);
      }
    } else if (depth == 32) {
      for (std::uint32_t x = 0; x < w; ++x) Put32(at + 4 * x, in[x] & 0x00FFFFFF);
    } else if (depth == 24) {
      for (std::uint32_t x = 0; x < w; ++x) {
        at[3 * x] = std::uint8_t(in[x]);
        at[3 * x + 1] = std::uint8_t(in[x] >> 8);
        at[3 * x + 2] = std::uint8_t(in[x] >> 16);
      }
    } else if (depth == 16) {
      for (std::uint32_t x = 0; x < w; ++x) {
        const Rgb c = Channels(in[x]);
        // Five bits a channel with red on top: (255, 128, 8) becomes 31, 16 and 1, the word
        // 0x7E01, stored as 01 7E.
        Put16(at + 2 * x, std::uint32_t((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3)));
      }
    } else {
      const std::uint32_t perByte = std::uint32_t(8 / depth);
      for (std::uint32_t x = 0; x < w; x += perByte) {
        std::uint8_t byte = 0;
        for (std::uint32_t k = 0; k < perByte; ++k) {
          // The leftmost pixel takes the highest bits. Places past the right edge are filled with
          // index 0: at 4 bits, a row 5 pixels wide ends in a byte whose low half is 0.
          const int index = x + k < w ? Index(in[x + k], depth) : 0;
          byte = std::uint8_t(byte | (index << (8 - depth * int(k + 1))));
        }
        at[x / perByte] = byte;
      }
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

}  // namespace vz
