// The render of a move at the design size, as the lens makes it: the shot's
// block into the view picture with the copy mode, then the film when one is
// on, filmed row by row in the copy. Shared by lens_bench and win32_bench
// (the Windows program's build of the copy loops).
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "lens/view_mapping.h"
#include "platform/picture.h"
#include "platform/pixel_runs.h"

namespace vz {

// A picture whose every pixel differs from its neighbours'.
inline Picture Gradient(int w, int h) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.Set(x, y, Pixel((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + y) & 0xFF)));
  return p;
}

class MoveRenderer {
 public:
  // With the copy loops this processor runs best (as the program does), or
  // forced to `build`.
  MoveRenderer(bool film, bool inverted, std::optional<VectorBuild> build)
      : shot_(Gradient(1920, 1080)), view_(290, 171), film_(film) {
    if (build) {
      const std::vector<VectorBuild> runnable = RunnableBuilds();
      runnable_ = std::find(runnable.begin(), runnable.end(), *build) != runnable.end();
      if (runnable_) view_.UseRuns(PixelRuns::Of(*build));
    }
    view_.copyMode = inverted ? RasterOp::NotSrcCopy : RasterOp::SrcCopy;
  }
  // Whether this processor runs the build asked for.
  bool Runnable() const { return runnable_; }
  // One move, a pixel on from the last.
  const Pixel* Step() {
    const Point o = ViewOrigin({100 + (x_++ & 511), 200}, {292, 173});
    const Rect to = Rect::FromSize(0, 0, 292, 173), from = Rect::FromSize(o.x, o.y, 292, 173);
    if (film_)
      view_.CopyFrom(to, shot_, from, view_.copyMode, {{1, 1, 290, 171}, colors::Black, colors::Yellow});
    else
      view_.CopyFrom(to, shot_, from);
    return view_.Row(0);
  }

 private:
  const Picture shot_;
  Picture view_;
  bool film_;
  bool runnable_ = true;
  int x_ = 0;
};

}  // namespace vz
