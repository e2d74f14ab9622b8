// What a window move costs: the render into the view picture, and the
// stretched display of the view area, at the design size and at the largest.
#include <benchmark/benchmark.h>

#include "export/bmp_writer.h"
#include "export/jpeg_writer.h"
#include "export/snapshot.h"
#include "lens/magnification.h"
#include "lens/view_mapping.h"
#include "platform/picture.h"
#include "platform/scene_painter.h"

namespace vz {
namespace {

void BM_MoveRender(benchmark::State& state) {
  const Picture shot(1920, 1080);
  Picture view(290, 171);
  const int cw = int(state.range(0)), ch = int(state.range(1));
  int x = 0;
  for (auto _ : state) {
    const Point o = ViewOrigin({x++ % 1000, 200}, {cw, ch});
    view.CopyFrom(Rect::FromSize(0, 0, cw, ch), shot, Rect::FromSize(o.x, o.y, cw, ch));
    benchmark::DoNotOptimize(view.Row(0));
  }
}
BENCHMARK(BM_MoveRender)->Args({292, 173})->Args({892, 573})->Args({1192, 573});

void BM_DisplayStretch(benchmark::State& state) {
  Picture view(290, 171);
  const int cw = int(state.range(0)), ch = int(state.range(1));
  Picture client(cw, ch);
  ClientScene scene;
  scene.images.push_back({Rect::FromSize(1, 1, cw - 2, ch - 2), &view, true});
  for (auto _ : state) {
    PaintScene(client, scene);
    benchmark::DoNotOptimize(client.Row(0));
  }
}
BENCHMARK(BM_DisplayStretch)->Args({292, 173})->Args({892, 573});

void BM_FactorText(benchmark::State& state) {
  int w = 292;
  for (auto _ : state) benchmark::DoNotOptimize(MagnificationCaption(w++ % 900 + 292, 573));
}
BENCHMARK(BM_FactorText);

// What copy and save cost beyond their dialogs: the snapshot at a large
// window, and encoding it.
void BM_BuildSnapshot(benchmark::State& state) {
  const Picture shot(1920, 1080);
  SnapshotInputs in;
  in.client = {int(state.range(0)), int(state.range(1))};
  in.viewOrigin = {500, 300};
  in.shot = &shot;
  in.copyMode = RasterOp::NotSrcCopy;
  in.filmOn = true;
  in.filmColor = clYellow;
  for (auto _ : state) benchmark::DoNotOptimize(BuildSnapshot(in));
}
BENCHMARK(BM_BuildSnapshot)->Args({292, 173})->Args({892, 573});

Picture Gradient(int w, int h) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.Set(x, y, Pixel((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + y) & 0xFF)));
  return p;
}

void BM_EncodeBmp(benchmark::State& state) {
  const Picture p = Gradient(892, 573);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeBmp(p, int(state.range(0))));
}
BENCHMARK(BM_EncodeBmp)->Arg(32)->Arg(24);

void BM_EncodeJpeg(benchmark::State& state) {
  const Picture p = Gradient(892, 573);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeJpeg(p));
}
BENCHMARK(BM_EncodeJpeg);

}  // namespace
}  // namespace vz

BENCHMARK_MAIN();
