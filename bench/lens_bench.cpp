// What the lens costs, each figure beside a reference measured in the same
// run, so that ratios (not absolute times) tell how close to the limit it is:
//   Memcpy/view             the view picture's bytes (290 x 171 x 4)
//   MoveRender/...          the render of a move, plain, with a film, inverted, both;
//                           the effects again with the AVX2 and the portable copy loops
//   Memcpy/client_largest   the largest client area's bytes (892 x 573 x 4)
//   DisplayStretch/largest  the view stretched over that client area
//   LibjpegAlone/largest    libjpeg-turbo alone encoding that many pixels
//   SnapshotJpeg/largest    the snapshot and its JPEG encoding
//   RawWrite/largest        writing a 32-bit BMP's bytes to a file
//   BmpWrite/largest        encoding the BMP and writing it
//   FreshFill/8k            a fresh allocation of an 8K shot's bytes, each written
//                           once (the page faults: the floor of a start-up at 8K)
//   Memcpy/screen_8k        the 8K shot's bytes (7680 x 4320 x 4)
//   Mirror/8k_*             the 8K shot mirrored in place, as the mirror commands do
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/bmp_writer.h"
#include "export/jpeg_writer.h"
#include "export/snapshot.h"
#include "lens/magnification.h"
#include "lens/view_mapping.h"
#include "platform/picture.h"
#include "platform/pixel_runs.h"
#include "platform/scene_painter.h"
#include "tests/reference/libjpeg_reference.h"
#include "bench/move_render.h"

namespace vz {
namespace {

constexpr Size kView{290, 171};
constexpr Size kLargestClient{892, 573};  // a 900 x 600 window on the design frame
constexpr Size kScreen8k{7680, 4320};

void Memcpy(benchmark::State& state, Size size) {
  const std::size_t bytes = std::size_t(size.width) * size.height * 4;
  std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK_CAPTURE(Memcpy, view, kView);
BENCHMARK_CAPTURE(Memcpy, client_largest, kLargestClient);
BENCHMARK_CAPTURE(Memcpy, screen_8k, kScreen8k);

void FreshFill(benchmark::State& state, Size size) {
  const std::size_t words = std::size_t(size.width) * size.height;
  for (auto _ : state) {
    std::unique_ptr<std::uint32_t[]> fresh(new std::uint32_t[words]);
    std::fill_n(fresh.get(), words, 0x00FFFFFFu);
    benchmark::DoNotOptimize(fresh.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(FreshFill, 8k, kScreen8k);

// The mirror commands flip the whole shot in place.
void Mirror(benchmark::State& state, bool leftRight) {
  Picture shot = Gradient(kScreen8k.width, kScreen8k.height);
  const int w = shot.Width(), h = shot.Height();
  for (auto _ : state) {
    shot.CopyFrom(leftRight ? Rect{w, 0, 0, h} : Rect{0, h, w, 0}, shot, Rect{0, 0, w, h}, RasterOp::SrcCopy);
    benchmark::DoNotOptimize(shot.Row(0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(Mirror, 8k_left_right, true);
BENCHMARK_CAPTURE(Mirror, 8k_up_down, false);

void MoveRender(benchmark::State& state, bool film, bool inverted, std::optional<VectorBuild> build) {
  MoveRenderer move(film, inverted, build);
  if (!move.Runnable()) {
    state.SkipWithError("this processor does not run that build of the copy loops");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(move.Step());
    benchmark::ClobberMemory();
  }
}
// With the copy loops this processor runs best (as the program does), then
// forced to the AVX2 and the portable builds (the plain move is a memcpy in
// every build).
BENCHMARK_CAPTURE(MoveRender, plain, false, false, std::nullopt);
BENCHMARK_CAPTURE(MoveRender, film, true, false, std::nullopt);
BENCHMARK_CAPTURE(MoveRender, inverted, false, true, std::nullopt);
BENCHMARK_CAPTURE(MoveRender, film_inverted, true, true, std::nullopt);
BENCHMARK_CAPTURE(MoveRender, film_avx2, true, false, VectorBuild::Avx2);
BENCHMARK_CAPTURE(MoveRender, inverted_avx2, false, true, VectorBuild::Avx2);
BENCHMARK_CAPTURE(MoveRender, film_inverted_avx2, true, true, VectorBuild::Avx2);
BENCHMARK_CAPTURE(MoveRender, film_portable, true, false, VectorBuild::Portable);
BENCHMARK_CAPTURE(MoveRender, inverted_portable, false, true, VectorBuild::Portable);
BENCHMARK_CAPTURE(MoveRender, film_inverted_portable, true, true, VectorBuild::Portable);

// The display of the largest client: the panel's bevel and the view picture
// stretched over the inside.
void DisplayStretch(benchmark::State& state) {
  const Picture view = Gradient(kView.width, kView.height);
  Picture client(kLargestClient.width, kLargestClient.height);
  ClientScene scene;
  scene.images.push_back({Rect{1, 1, kLargestClient.width - 1, kLargestClient.height - 1}, &view, true});
  for (auto _ : state) {
    PaintScene(client, scene);
    benchmark::DoNotOptimize(client.Row(0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(DisplayStretch)->Name("DisplayStretch/largest");

// libjpeg-turbo by itself, with the program's settings, from rows prepared
// outside the timing in the library's own layout.

SnapshotInputs LargestSnapshot(const Picture& shot) {
  SnapshotInputs in;
  in.client = kLargestClient;
  in.viewOrigin = {500, 300};
  in.shot = &shot;
  in.copyMode = RasterOp::NotSrcCopy;
  in.filmOn = true;
  in.filmColor = colors::Yellow;
  return in;
}

// libjpeg-turbo alone on the very pixels the snapshot gives.
void LibjpegAlone(benchmark::State& state) {
  const Picture shot = Gradient(1920, 1080);
  const Picture picture = BuildSnapshot(LargestSnapshot(shot));
  std::vector<JSAMPROW> rows(std::size_t(picture.Height()));
  for (int y = 0; y < picture.Height(); ++y)
    rows[std::size_t(y)] = reinterpret_cast<JSAMPROW>(const_cast<Pixel*>(picture.Row(y)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        reference::LibjpegEncode(picture.Width(), picture.Height(), rows.data(), 4, JCS_EXT_BGRX));
  }
}
BENCHMARK(LibjpegAlone)->Name("LibjpegAlone/largest");

void SnapshotJpeg(benchmark::State& state) {
  const Picture shot = Gradient(1920, 1080);
  const SnapshotInputs in = LargestSnapshot(shot);
  // As the save command does: the rows made as the encoder takes them.
  for (auto _ : state) {
    SnapshotRows rows(in);
    benchmark::DoNotOptimize(
        EncodeJpeg(rows.Width(), rows.Height(), [&rows](Pixel* row) { rows.Next(row); }));
  }
}
BENCHMARK(SnapshotJpeg)->Name("SnapshotJpeg/largest");

void JpegEncoder(benchmark::State& state) {
  const Picture picture = Gradient(kLargestClient.width, kLargestClient.height);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeJpeg(picture));
}
BENCHMARK(JpegEncoder)->Name("JpegEncoder/largest");

void Snapshot(benchmark::State& state) {
  const Picture shot = Gradient(1920, 1080);
  const SnapshotInputs in = LargestSnapshot(shot);
  for (auto _ : state) benchmark::DoNotOptimize(BuildSnapshot(in));
}
BENCHMARK(Snapshot)->Name("Snapshot/largest");

std::string BenchFile() { return std::string(P_tmpdir) + "/vizzel_bench.bmp"; }

void WriteFile(const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(BenchFile().c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void RawWrite(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes(54 + std::size_t(kLargestClient.width) * kLargestClient.height * 4,
                                        7);
  for (auto _ : state) WriteFile(bytes);
  std::remove(BenchFile().c_str());
}
BENCHMARK(RawWrite)->Name("RawWrite/largest");

void BmpWrite(benchmark::State& state) {
  const Picture picture = Gradient(kLargestClient.width, kLargestClient.height);
  for (auto _ : state) WriteFile(EncodeBmp(picture, 32));
  std::remove(BenchFile().c_str());
}
BENCHMARK(BmpWrite)->Name("BmpWrite/largest");

void FactorText(benchmark::State& state) {
  int w = 292;
  for (auto _ : state) benchmark::DoNotOptimize(MagnificationCaption(w++ % 900 + 292, 573));
}
BENCHMARK(FactorText);

}  // namespace
}  // namespace vz

BENCHMARK_MAIN();
