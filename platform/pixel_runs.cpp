#include "platform/pixel_runs.h"

#include <cstring>

namespace vz {

namespace {

constexpr Pixel kChannels = 0x00FFFFFFu;

// Pixels [0, count) as (in ^ flip) & keep: a copy, an inversion or a film's
// mask, or both. Sixteen pixels at a time with every store but the first on
// a 64-byte boundary, as a memcpy stores (a store across two cache lines
// costs two); `in` and `out` are the same run or do not overlap.
[[gnu::always_inline]] inline void XorAndRun(const Pixel* in, Pixel* out, int count, Pixel flip, Pixel keep) {
  using Block = Pixel __attribute__((vector_size(64)));
  constexpr int kBlock = int(sizeof(Block) / sizeof(Pixel));
  const auto block = [&](int k) {
    Block b;
    std::memcpy(&b, in + k, sizeof b);
    b = (b ^ flip) & keep;
    std::memcpy(out + k, &b, sizeof b);
  };
  if (count < kBlock || in == out) {
    for (int k = 0; k < count; ++k) out[k] = (in[k] ^ flip) & keep;
    return;
  }
  // The first block unaligned, then from the next boundary; the last block
  // may overlap the one before it (the same pixels written again).
  block(0);
  int k = int((sizeof(Block) - reinterpret_cast<std::uintptr_t>(out) % sizeof(Block)) / sizeof(Pixel));
  for (; k + kBlock <= count; k += kBlock) block(k);
  if (k < count) block(count - kBlock);
}

[[gnu::always_inline]] inline void CopyRun(const Pixel* in, Pixel* out, int count, RasterOp op) {
  if (count <= 0) return;
  if (op == RasterOp::NotSrcCopy) {
    XorAndRun(in, out, count, ~Pixel(0), kChannels);
  } else if (in != out) {
    std::memcpy(out, in, std::size_t(count) * sizeof(Pixel));
  }
}

[[gnu::always_inline]] inline void FilmedCopyRun(const Pixel* in, Pixel* out, int count, RasterOp op, int low,
                                                 int high, Pixel mask) {
  const bool invert = op == RasterOp::NotSrcCopy;
  const Pixel flip = invert ? ~Pixel(0) : 0, keep = invert ? kChannels : ~Pixel(0);
  XorAndRun(in, out, low, flip, keep);
  XorAndRun(in + low, out + low, high - low, flip, keep & mask);
  XorAndRun(in + high, out + high, count - high, flip, keep);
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

// One build of the three loops: the same code, compiled for `target`.
#define VZ_PIXEL_RUNS(name, target)                                                                         \
  target void Copy##name(const Pixel* in, Pixel* out, int count, RasterOp op) {                             \
    CopyRun(in, out, count, op);                                                                            \
  }                                                                                                         \
  target void FilmedCopy##name(const Pixel* in, Pixel* out, int count, RasterOp op, int low, int high,      \
                               Pixel mask) {                                                                \
    FilmedCopyRun(in, out, count, op, low, high, mask);                                                     \
  }                                                                                                         \
  target void Compose##name(const Pixel* source, const std::int32_t* table, Pixel* row, int begin, int end, \
                            bool invert, Pixel outside, Pixel keep) {                                       \
    ComposeRun(source, table, row, begin, end, invert, outside, keep);                                      \
  }                                                                                                         \
  constexpr PixelRuns k##name{Copy##name, FilmedCopy##name, Compose##name};

VZ_PIXEL_RUNS(Portable, )
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__)
#define VZ_MANY_BUILDS 1
VZ_PIXEL_RUNS(Avx2, __attribute__((target("avx2"))))
VZ_PIXEL_RUNS(Avx512, __attribute__((target("avx512f"))))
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
