/*
 * Supplies default size limits, holds sizes to them, and passes on only moves and resizes that
 * differ from the last reported.
 */
#include "platform/window_rules.h"

#include <algorithm>
#include <cstdint>

namespace vz {

TrackSize DefaultTrackSize(Size screen) {
  TrackSize limits;
  limits.maxSize = screen;
  limits.minTrack = {112, 27};
  limits.maxTrack = {screen.width + 12, screen.height + 12};
  return limits;
}

Size HeldToLimits(Size outer, const TrackSize& limits) {
  // std::clamp requires least <= most, so the upper bound is raised first: least 112 with most 100
  // gives 112.
  const auto hold = [](int v, int least, int most) { return std::clamp(v, least, std::max(least, most)); };
  return {hold(outer.width, limits.minTrack.width, limits.maxTrack.width),
          hold(outer.height, limits.minTrack.height, limits.maxTrack.height)};
}

void ChangeReporter::Moved(Point clientOrigin) {
  const Point origin{std::int16_t(clientOrigin.x), std::int16_t(clientOrigin.y)};
  if (originReported_ && origin == origin_) return;
  originReported_ = true;
  origin_ = origin;
  events_.Moved(origin);
}

void ChangeReporter::Resized(Size client) {
  if (sizeReported_ && client == size_) return;
  // Recorded before the event, because a handler may resize again and the nested call must compare
  // with this size.
  sizeReported_ = true;
  size_ = client;
  events_.Resized();
}

}  // namespace vz
