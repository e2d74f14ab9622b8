#include "export/snapshot.h"

#include <cstdint>

#include "lens/view_mapping.h"

namespace vz {

Picture BuildSnapshot(const SnapshotInputs& in) {
  const int w = in.client.width, h = in.client.height;
  Picture picture(w, h);
  const Rect whole = Rect::FromSize(0, 0, w, h);
  // The region under the view origin, one to one (beyond the shot reads black).
  picture.CopyFrom(whole, *in.shot, Rect::FromSize(in.viewOrigin.x, in.viewOrigin.y, w, h),
                   RasterOp::SrcCopy);
  // Stretched onto itself: the top-left block of about 292 x 173 grows to the
  // client size, as the lens magnifies. 32-bit products, truncating division.
  const std::int32_t right = std::int32_t(in.client.width) * w / kDesignClientWidth;
  const std::int32_t bottom = std::int32_t(in.client.height) * h / kDesignClientHeight;
  picture.CopyFrom(Rect{0, 0, right, bottom}, picture, whole, RasterOp::SrcCopy);
  // Inverted exactly once, whichever command asked.
  if (in.copyMode != RasterOp::SrcCopy) picture.CopyFrom(whole, picture, whole, in.copyMode);
  if (in.filmOn) picture.DrawRectangle(whole, clBlack, in.filmColor, PenMix::Mask);
  if (!in.compactOn) return picture;
  // The compact lens: the square at the top-left, for the round lens too.
  const int s = in.compactSize;
  Picture crop(s, s);
  crop.CopyFrom(Rect::FromSize(0, 0, s, s), picture, Rect::FromSize(0, 0, s, s), RasterOp::SrcCopy);
  return crop;
}

}  // namespace vz
