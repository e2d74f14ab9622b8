#include "lens/magnification.h"

#include <cstdint>

#include "lens/extended.h"

namespace vz {

int ShapeWidthForHeight(int height) {
  // height * 3 / 2 is exact; only odd heights give a half, which goes to even.
  const int twice = height * 3;
  int width = twice / 2;
  if (twice % 2 != 0 && width % 2 != 0) width += twice > 0 ? 1 : -1;
  return width;
}

std::string FactorText(int clientWidth, int clientHeight) {
  const std::int32_t area = std::int32_t(std::uint32_t(clientWidth) * std::uint32_t(clientHeight));
  const Extended factor = Extended::FromInt(area) * Extended::Reciprocal(kDesignClientArea);
  return factor.FormatGeneral(15);
}

std::string MagnificationCaption(int clientWidth, int clientHeight) {
  return FactorText(clientWidth, clientHeight) + " 倍";
}

}  // namespace vz
