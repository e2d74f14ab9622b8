#include "platform/scene_painter.h"

namespace vz {

void PaintScene(Picture& client, const ClientScene& scene) {
  client.Fill(PixelOf(scene.panelColor));
  const int w = client.Width(), h = client.Height();
  if (scene.raisedBevel && w > 0 && h > 0) {
    for (int x = 0; x < w; ++x) {
      client.Set(x, 0, PixelOf(clBtnHighlight));
      client.Set(x, h - 1, PixelOf(clBtnShadow));
    }
    for (int y = 1; y < h - 1; ++y) {
      client.Set(0, y, PixelOf(clBtnHighlight));
      client.Set(w - 1, y, PixelOf(clBtnShadow));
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
