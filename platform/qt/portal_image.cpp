#include "platform/qt/portal_image.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vz::qt {

namespace {

// The image's index under the centre of layout pixel `at`, at a scale of
// `image` over `layout` pixels, within `size` pixels.
int Under(int at, std::int64_t image, std::int64_t layout, std::int64_t size) {
  return int(std::min((2 * std::int64_t(at) + 1) * image / (2 * layout), size - 1));
}

}  // namespace

bool SampleLayout(const QImage& image, const QRect& layout, const QRect& primary, Picture& into) {
  if (image.isNull() || layout.isEmpty() || into.Empty()) return false;
  const std::int64_t iw = image.width(), ih = image.height(), lw = layout.width(), lh = layout.height();
  if (iw < lw || ih < lh || std::llabs(ih * lw - lh * iw) > lw) return false;
  const QImage pixels = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                            ? image
                            : image.convertToFormat(QImage::Format_RGB32);
  const QRect part = primary.intersected(layout);
  // A layout without the primary screen (a cast of another monitor): no part
  // of the shot could be filled.
  if (part.isEmpty()) return false;
  const int w = std::min(into.Width(), part.width()), h = std::min(into.Height(), part.height());
  const int left = part.x() - layout.x(), top = part.y() - layout.y();
  // One scale, the widths': the heights may be rounded apart by a pixel.
  std::vector<int> columns(std::size_t(std::max(w, 0)));
  for (int x = 0; x < w; ++x) columns[std::size_t(x)] = Under(left + x, iw, lw, iw);
  for (int y = 0; y < h; ++y) {
    const auto* from =
        reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(Under(top + y, iw, lw, ih)));
    Pixel* to = into.Row(y);
    for (int x = 0; x < w; ++x) to[x] = from[columns[std::size_t(x)]] & 0xFFFFFFu;
  }
  return true;
}

}  // namespace vz::qt
