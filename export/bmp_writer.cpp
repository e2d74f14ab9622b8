#include "export/bmp_writer.h"

#include <array>

namespace vz {

namespace {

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

int Index(Pixel p, int depth) {
  const Rgb c = Channels(p);
  if (depth == 8) return ((c.r >> 5) << 5) | ((c.g >> 5) << 2) | (c.b >> 6);
  if (depth == 1) return (c.r * 30 + c.g * 59 + c.b * 11) >= 12800 ? 1 : 0;
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    const Rgb& k = kStandard16[std::size_t(i)];
    const int d = (k.r - c.r) * (k.r - c.r) + (k.g - c.g) * (k.g - c.g) + (k.b - c.b) * (k.b - c.b);
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Picture& picture, int depth) {
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24) depth = 32;
  const std::uint32_t w = std::uint32_t(picture.Width()), h = std::uint32_t(picture.Height());
  const std::vector<Rgb> palette = Palette(depth);
  const std::uint32_t table = std::uint32_t(palette.size()) * 4;
  const std::uint32_t stride = ((w * std::uint32_t(depth) + 31) / 32) * 4;
  const std::uint32_t image = stride * h;

  std::vector<std::uint8_t> out;
  out.reserve(54 + table + image);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + table + image);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, 54 + table);
  Put32(out, 40);
  Put32(out, w);
  Put32(out, h);  // positive: bottom-up
  Put16(out, 1);
  Put16(out, std::uint32_t(depth));
  Put32(out, 0);  // BI_RGB
  Put32(out, image);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, std::uint32_t(palette.size()));
  Put32(out, 0);
  for (const Rgb& c : palette) {
    out.push_back(std::uint8_t(c.b));
    out.push_back(std::uint8_t(c.g));
    out.push_back(std::uint8_t(c.r));
    out.push_back(0);
  }
  for (std::uint32_t row = h; row-- > 0;) {
    const Pixel* in = picture.Row(int(row));
    const std::size_t start = out.size();
    if (depth == 32) {
      for (std::uint32_t x = 0; x < w; ++x) Put32(out, in[x] & 0x00FFFFFF);
    } else if (depth == 24) {
      for (std::uint32_t x = 0; x < w; ++x) {
        out.push_back(std::uint8_t(in[x]));
        out.push_back(std::uint8_t(in[x] >> 8));
        out.push_back(std::uint8_t(in[x] >> 16));
      }
    } else if (depth == 16) {
      for (std::uint32_t x = 0; x < w; ++x) {
        const Rgb c = Channels(in[x]);
        Put16(out, std::uint32_t((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3)));
      }
    } else {
      const int perByte = 8 / depth;
      for (std::uint32_t x = 0; x < w; x += std::uint32_t(perByte)) {
        std::uint8_t byte = 0;
        for (int k = 0; k < perByte; ++k) {
          const int index = x + std::uint32_t(k) < w ? Index(in[x + std::uint32_t(k)], depth) : 0;
          byte = std::uint8_t(byte | (index << (8 - depth * (k + 1))));
        }
        out.push_back(byte);
      }
    }
    out.resize(start + stride, 0);  // pad the row to a multiple of 4 bytes
  }
  return out;
}

}  // namespace vz
