// The loops the copies and the snapshot spend their time in, over one run of
// pixels each. Where the processor is known only when the program runs
// (x86-64 with GCC on ELF), each is built three times: for AVX-512, for AVX2
// and for any processor; the best the processor runs is taken once, at the
// first copy. Elsewhere there is one build, the portable one. The tests run
// every build the processor can run, whatever it would take.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/colour.h"

namespace vz {

using Pixel = std::uint32_t;  // as platform/picture.h has it

enum class VectorBuild { Portable, Avx2, Avx512 };

struct PixelRuns {
  // Pixels [0, count) through the raster operation; `in` and `out` are the
  // same run or do not overlap.
  void (*copy)(const Pixel* in, Pixel* out, int count, RasterOp op);
  // The same, pixels [low, high) of it also masked (a film's AND).
  void (*filmedCopy)(const Pixel* in, Pixel* out, int count, RasterOp op, int low, int high, Pixel mask);
  // Pixels [begin, end) of `row` gathered from `source` through a column
  // table (-1: `outside`), inverted or not, then masked with `keep`.
  void (*compose)(const Pixel* source, const std::int32_t* table, Pixel* row, int begin, int end, bool invert,
                  Pixel outside, Pixel keep);

  static const PixelRuns& Of(VectorBuild build);
  // The best build this processor runs.
  static const PixelRuns& Best();
};

// The builds this processor can run, best first (the portable one always).
std::vector<VectorBuild> RunnableBuilds();

}  // namespace vz
