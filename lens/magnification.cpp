#include "lens/magnification.h"

#include <cstdint>

#include "lens/extended.h"
#include "platform/geometry.h"

namespace vz {

int ShapeWidthForHeight(int height) {
  // height * 3 / 2 is exact; only odd heights give a half, which goes to even.
  // Wide, so that every int height has its answer (held to the int range).
  const std::int64_t twice = std::int64_t(height) * 3;
  std::int64_t width = twice / 2;
  if (twice % 2 != 0 && width % 2 != 0) width += twice > 0 ? 1 : -1;
  return ClampToInt(width);
}

std::string FactorText(int clientWidth, int clientHeight, const std::string& point) {
  const std::int32_t area = std::int32_t(std::uint32_t(clientWidth) * std::uint32_t(clientHeight));
  const Extended factor = Extended::FromInt(area) * Extended::Reciprocal(kDesignClientArea);
  return factor.FormatGeneral(15, point);
}

std::string MagnificationCaption(int clientWidth, int clientHeight, const std::string& point) {
  return FactorText(clientWidth, clientHeight, point) + " 倍";
}

}  // namespace vz
