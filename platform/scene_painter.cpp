/*
 * Builds the client picture back to front: panel colour, then bevel, then the images in list
 * order, so a later image covers whatever it overlaps. The rectangle that the first image will
 * cover is worked out beforehand, and the panel fill leaves it out.
 */
#include "platform/scene_painter.h"

#include <algorithm>

namespace vz {

namespace {

// The part of the client area that an image paints over, clipped.
Rect Covered(const ClientScene::Image& image, int w, int h) {
  const Picture& p = *image.picture;
  const Rect r =
      image.stretch ? image.rect : Rect::FromSize(image.rect.left, image.rect.top, p.Width(), p.Height());
  if (p.Empty()) return {};
  // The edges are sorted first because a stretched rectangle may run right to left or bottom to
  // top: left 50, right 10 in a client 40 wide becomes 10 to 40.
  const Rect clipped{std::max(std::min(r.left, r.right), 0), std::max(std::min(r.top, r.bottom), 0),
                     std::min(std::max(r.left, r.right), w), std::min(std::max(r.top, r.bottom), h)};
  if (clipped.left >= clipped.right || clipped.top >= clipped.bottom) return {};
  return clipped;
}

void FillRect(Picture& client, Rect r, Pixel colour) {
  for (int y = r.top; y < r.bottom; ++y) std::fill(client.Row(y) + r.left, client.Row(y) + r.right, colour);
}

}  // namespace

void PaintScene(Picture& client, const ClientScene& scene) {
  const int w = client.Width(), h = client.Height();
  if (w <= 0 || h <= 0) return;
  // The panel colour only where the first image does not paint over it: in
  // lens mode that is the bevel alone.
  const Pixel panel = PixelOf(scene.panelColor);
  const Rect hole = scene.images.empty() ? Rect{} : Covered(scene.images.front(), w, h);
  // An empty hole (no image, an empty picture, or one wholly outside the client) means the panel
  // fills everything. Otherwise four strips surround the hole: full-width ones above and below,
  // and two beside it of the hole's height.
  if (hole.left >= hole.right) {
    FillRect(client, {0, 0, w, h}, panel);
  } else {
    FillRect(client, {0, 0, w, hole.top}, panel);
    FillRect(client, {0, hole.top, hole.left, hole.bottom}, panel);
    FillRect(client, {hole.right, hole.top, w, hole.bottom}, panel);
    FillRect(client, {0, hole.bottom, w, h}, panel);
  }
  if (scene.raisedBevel) {
    const Pixel light = PixelOf(colors::ButtonHighlight), shadow = PixelOf(colors::ButtonShadow);
    std::fill(client.Row(0), client.Row(0) + w, light);
    std::fill(client.Row(h - 1), client.Row(h - 1) + w, shadow);
    // The corner rows are already done, so the top right pixel stays light and the bottom left one
    // stays shadow.
    for (int y = 1; y < h - 1; ++y) {
      client.Row(y)[0] = light;
      client.Row(y)[w - 1] = shadow;
    }
  }
  for (const auto& image : scene.images) {
    const Picture& p = *image.picture;
    const Rect from = Rect::FromSize(0, 0, p.Width(), p.Height());
    const Rect to =
        image.stretch ? image.rect : Rect::FromSize(image.rect.left, image.rect.top, p.Width(), p.Height());
    client.CopyFrom(to, p, from, RasterOp::SrcCopy);
  }
}

}  // namespace vz
