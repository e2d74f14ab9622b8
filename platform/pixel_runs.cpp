#include "platform/pixel_runs.h"

#include <cstring>

namespace vz {

namespace {

constexpr Pixel kChannels = 0x00FFFFFFu;
// At most this many pixels of a filmed run outside the film's span are
// written twice (once masked, then again).
constexpr int kShortEdges = 16;

// The pixels one register holds: 16 bytes in any x86-64 build, 32 in the
// AVX2 and AVX-512 ones.
using Vector16 = Pixel __attribute__((vector_size(16)));
using Vector32 = Pixel __attribute__((vector_size(32)));

// Pixels [0, count) as (in ^ flip) & keep: a copy, an inversion or a film's
// mask, or both. Sixteen pixels (a cache line) at a time with every store
// but the first on a 64-byte boundary, as a memcpy stores (a store across
// two cache lines costs two), in vectors of 16 or 32 bytes: what one
// register of the build's processor holds, at most 32 (as a memcpy uses
// them: the 64-byte registers lower the clock of some processors, and a
// vector wider than a register goes through the stack, three times
// slower); `in` and `out` are the same run or do not overlap.
template <class Vector>
[[gnu::always_inline]] inline void XorAndRun(const Pixel* in, Pixel* out, int count, Pixel flip, Pixel keep) {
  constexpr int kBlock = int(64 / sizeof(Pixel)), kLanes = int(sizeof(Vector) / sizeof(Pixel));
  const auto block = [&](int k) {
    for (int v = k; v < k + kBlock; v += kLanes) {
      Vector b;
      std::memcpy(&b, in + v, sizeof b);
      b = (b ^ flip) & keep;
      std::memcpy(out + v, &b, sizeof b);
    }
  };
  if (count < kBlock || in == out) {
    for (int k = 0; k < count; ++k) out[k] = (in[k] ^ flip) & keep;
    return;
  }
  // The first block unaligned, then from the next boundary; the last block
  // may overlap the one before it (the same pixels written again).
  block(0);
  int k = int((64 - reinterpret_cast<std::uintptr_t>(out) % 64) / sizeof(Pixel));
  for (; k + kBlock <= count; k += kBlock) block(k);
  if (k < count) block(count - kBlock);
}

template <class Vector>
[[gnu::always_inline]] inline void CopyRun(const Pixel* in, Pixel* out, int count, RasterOp op) {
  if (count <= 0) return;
  if (op == RasterOp::NotSrcCopy) {
    XorAndRun<Vector>(in, out, count, ~Pixel(0), kChannels);
  } else if (in != out) {
    std::memcpy(out, in, std::size_t(count) * sizeof(Pixel));
  }
}

template <class Vector>
[[gnu::always_inline]] inline void FilmedCopyRun(const Pixel* in, Pixel* out, int count, RasterOp op, int low,
                                                 int high, Pixel mask) {
  const bool invert = op == RasterOp::NotSrcCopy;
  const Pixel flip = invert ? ~Pixel(0) : 0, keep = invert ? kChannels : ~Pixel(0);
  // A film spans nearly the whole run: the run goes through its mask in one
  // loop, and the few pixels beside the span are written again without it.
  if (in != out && low + (count - high) <= kShortEdges) {
    XorAndRun<Vector>(in, out, count, flip, keep & mask);
    for (int k = 0; k < low; ++k) out[k] = (in[k] ^ flip) & keep;
    for (int k = high; k < count; ++k) out[k] = (in[k] ^ flip) & keep;
    return;
  }
  XorAndRun<Vector>(in, out, low, flip, keep);
  XorAndRun<Vector>(in + low, out + low, high - low, flip, keep & mask);
  XorAndRun<Vector>(in + high, out + high, count - high, flip, keep);
}

[[gnu::always_inline]] inline void ComposeRun(const Pixel* source, const std::int32_t* table, Pixel* row,
                                              int begin, int end, bool invert, Pixel outside, Pixel keep) {
  if (invert) {
    for (int x = begin; x < end; ++x)
      row[x] = table[x] < 0 ? outside : (~source[table[x]] & kChannels & keep);
  } else {
    for (int x = begin; x < end; ++x) row[x] = table[x] < 0 ? outside : (source[table[x]] & keep);
  }
}

// One build of the three loops: the same code, compiled for `target`, with
// vectors of the type `vector`.
#define VZ_PIXEL_RUNS(name, target, vector)                                                                 \
  target void Copy##name(const Pixel* in, Pixel* out, int count, RasterOp op) {                             \
    CopyRun<vector>(in, out, count, op);                                                                    \
  }                                                                                                         \
  target void FilmedCopy##name(const Pixel* in, Pixel* out, int count, RasterOp op, int low, int high,      \
                               Pixel mask) {                                                                \
    FilmedCopyRun<vector>(in, out, count, op, low, high, mask);                                             \
  }                                                                                                         \
  target void Compose##name(const Pixel* source, const std::int32_t* table, Pixel* row, int begin, int end, \
                            bool invert, Pixel outside, Pixel keep) {                                       \
    ComposeRun(source, table, row, begin, end, invert, outside, keep);                                      \
  }                                                                                                         \
  constexpr PixelRuns k##name{Copy##name, FilmedCopy##name, Compose##name};

VZ_PIXEL_RUNS(Portable, , Vector16)
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__)
#define VZ_MANY_BUILDS 1
VZ_PIXEL_RUNS(Avx2, __attribute__((target("avx2"))), Vector32)
VZ_PIXEL_RUNS(Avx512, __attribute__((target("avx512f"))), Vector32)
#endif

}  // namespace

const PixelRuns& PixelRuns::Of(VectorBuild build) {
#ifdef VZ_MANY_BUILDS
  switch (build) {
    case VectorBuild::Avx512: return kAvx512;
    case VectorBuild::Avx2: return kAvx2;
    case VectorBuild::Portable: break;
  }
#else
  (void)build;
#endif
  return kPortable;
}

const PixelRuns& PixelRuns::Best() {
  static const PixelRuns& best = Of(RunnableBuilds().front());
  return best;
}

std::vector<VectorBuild> RunnableBuilds() {
  std::vector<VectorBuild> builds;
#ifdef VZ_MANY_BUILDS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) builds.push_back(VectorBuild::Avx512);
  if (__builtin_cpu_supports("avx2")) builds.push_back(VectorBuild::Avx2);
#endif
  builds.push_back(VectorBuild::Portable);
  return builds;
}

}  // namespace vz
