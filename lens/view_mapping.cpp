/*
 * Turns a client area's screen position into a view origin, scaling each axis independently by its
 * own client-to-design ratio.
 */
#include "lens/view_mapping.h"

#include "lens/extended.h"

namespace vz {

int MapViewCoordinate(std::int16_t position, int extent, int design) {
  const Extended scale = Extended::FromInt(extent) * Extended::Reciprocal(std::uint32_t(design));
  // Extent 584 over design 292 doubles the position, so -100 gives -200.
  return int((scale * Extended::FromInt(position)).RoundToInt());
}

Point ViewOrigin(Point clientOrigin, Size client) {
  // The left coordinate is computed first.
  const int left = MapViewCoordinate(std::int16_t(clientOrigin.x), client.width, kDesignClientWidth);
  const int top = MapViewCoordinate(std::int16_t(clientOrigin.y), client.height, kDesignClientHeight);
  return {left, top};
}

}  // namespace vz
