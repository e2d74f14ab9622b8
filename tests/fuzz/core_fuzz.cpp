// Fuzz target over the core's arithmetic and pixel work: picture copies
// (separate and self, reversed, far outside, empty and extreme rectangles)
// and masked rectangles against their pixel-by-pixel models, the view mapping
// and the caption factor against the x87, the snapshot against its steps, and
// both encoders. Each input is one operation chosen by its first byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "export/bmp_writer.h"
#include "export/jpeg_writer.h"
#include "lens/extended.h"
#include "lens/magnification.h"
#include "lens/view_mapping.h"
#include "tests/reference/picture_reference.h"

namespace vz {
namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Coordinates: mostly small, with the edges of the int range mixed in.
int Coordinate(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return INT_MIN;
    case 1: return INT_MAX;
    case 2: return in.ConsumeIntegral<int>();
    case 3:
      return in.ConsumeBool() ? INT_MIN + in.ConsumeIntegralInRange(0, 20)
                              : INT_MAX - in.ConsumeIntegralInRange(0, 20);
    default: return in.ConsumeIntegralInRange(-24, 24);
  }
}

Rect AnyRect(FuzzedDataProvider& in) {
  Rect r;
  r.left = Coordinate(in);
  r.top = Coordinate(in);
  r.right = Coordinate(in);
  r.bottom = Coordinate(in);
  return r;
}

Picture AnyPicture(FuzzedDataProvider& in, int maxSide) {
  Picture p(in.ConsumeIntegralInRange(0, maxSide), in.ConsumeIntegralInRange(0, maxSide));
  const std::uint32_t seed = in.ConsumeIntegral<std::uint32_t>();
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x)
      p.Set(x, y, (seed * 2654435761u + std::uint32_t(y * 977 + x) * 40503u) & 0x00FFFFFFu);
  return p;
}

// The pixel models use plain 64-bit products, good below 2^30.
bool Modelled(const Rect& r) {
  auto small = [](std::int64_t a, std::int64_t b) { return std::llabs(b - a) < (std::int64_t(1) << 29); };
  return small(r.left, r.right) && small(r.top, r.bottom);
}

// One of the builds of the pixel loops this processor runs; taken last, so
// that the inputs kept from before it read as they did.
const PixelRuns& AnyBuild(FuzzedDataProvider& in) {
  static const std::vector<VectorBuild> builds = RunnableBuilds();
  return PixelRuns::Of(builds[in.ConsumeIntegralInRange<std::size_t>(0, builds.size() - 1)]);
}

void FuzzCopy(FuzzedDataProvider& in) {
  Picture target = AnyPicture(in, 12);
  const bool self = in.ConsumeBool();
  const Picture other = AnyPicture(in, 12);
  const Rect to = AnyRect(in), from = AnyRect(in);
  const RasterOp op = in.ConsumeBool() ? RasterOp::NotSrcCopy : RasterOp::SrcCopy;
  Picture model = target;
  target.UseRuns(AnyBuild(in));
  target.CopyFrom(to, self ? target : other, from, op);
  if (Modelled(to) && Modelled(from)) {
    reference::CopyFrom(model, to, self ? model : other, from, op);
    Check(reference::SamePixels(target, model));
  }
}

void FuzzRectangle(FuzzedDataProvider& in) {
  Picture target = AnyPicture(in, 12);
  Picture model = target;
  const Rect r = AnyRect(in);
  const ColorRef pen = in.ConsumeIntegral<std::uint32_t>() & 0x00FFFFFF;
  const ColorRef brush = in.ConsumeIntegral<std::uint32_t>() & 0x00FFFFFF;
  const PenMix mix = in.ConsumeBool() ? PenMix::Mask : PenMix::Copy;
  target.DrawRectangle(r, pen, brush, mix);
  reference::DrawRectangle(model, r, pen, brush, mix);
  Check(reference::SamePixels(target, model));
}

// The x87 in its default mode (64-bit precision, nearest) is the model of the
// emulated extended arithmetic.
void FuzzMapping(FuzzedDataProvider& in) {
  const std::int16_t position = in.ConsumeIntegral<std::int16_t>();
  const int extent = in.ConsumeIntegral<int>();
  const int design = in.ConsumeIntegralInRange<int>(1, INT_MAX);
  const Extended product =
      Extended::FromInt(extent) * Extended::Reciprocal(std::uint32_t(design)) * Extended::FromInt(position);
  const volatile long double reciprocal = 1.0L / design;
  const volatile long double scale = (long double)extent * reciprocal;
  const long double x87 = scale * (long double)position;
  Check(product.ToLongDouble() == x87);
  const int mapped = MapViewCoordinate(position, extent, design);
  if (std::fabs(x87) < 2147483647.0L) Check(mapped == int(std::nearbyintl(x87)));

  const int cw = in.ConsumeIntegral<int>(), ch = in.ConsumeIntegral<int>();
  const std::string text = FactorText(cw, ch);
  const std::int32_t area = std::int32_t(std::uint32_t(cw) * std::uint32_t(ch));
  const long double factor = (long double)area * (1.0L / 50516);
  const long double parsed = std::strtold(text.c_str(), nullptr);
  Check(std::fabs(parsed - factor) <= std::fabs(factor) * 1e-14L);
  Check((text == "1") == (area == 50516));
  const int height = in.ConsumeIntegral<int>();
  const double width = std::nearbyint(height * 1.5);  // exact, ties to even
  if (std::fabs(width) <= INT_MAX) Check(ShapeWidthForHeight(height) == int(width));
}

void FuzzSnapshot(FuzzedDataProvider& in) {
  const Picture shot = AnyPicture(in, 40);
  SnapshotInputs s;
  s.shot = &shot;
  s.client = {in.ConsumeIntegralInRange(0, 90), in.ConsumeIntegralInRange(0, 90)};
  // A view origin is a mapped window position: well inside +-2^24.
  s.viewOrigin = {in.ConsumeIntegralInRange(-(1 << 24), 1 << 24),
                  in.ConsumeIntegralInRange(-(1 << 24), 1 << 24)};
  if (in.ConsumeBool())
    s.viewOrigin = {in.ConsumeIntegralInRange(-60, 60), in.ConsumeIntegralInRange(-60, 60)};
  s.copyMode = in.ConsumeBool() ? RasterOp::NotSrcCopy : RasterOp::SrcCopy;
  s.filmOn = in.ConsumeBool();
  s.filmColor = in.ConsumeIntegral<std::uint32_t>() & 0x00FFFFFF;
  s.compactOn = in.ConsumeBool();
  s.compactSize = in.ConsumeIntegralInRange(-5, 100);
  s.runs = &AnyBuild(in);
  const Picture built = BuildSnapshot(s);
  Check(reference::SamePixels(built, reference::Snapshot(s)));
  // Made a row at a time into one reused row, as the JPEG save takes them.
  SnapshotRows rows(s);
  Check(rows.Width() == built.Width() && rows.Height() == built.Height());
  std::vector<Pixel> row(std::size_t(std::max(rows.Width(), 0)));
  for (int y = 0; y < rows.Height(); ++y) {
    rows.Next(row.data());
    Check(std::equal(row.begin(), row.end(), built.Row(y)));
  }
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}

void FuzzEncoders(FuzzedDataProvider& in) {
  const Picture picture = AnyPicture(in, 70);
  const int depths[] = {1, 4, 8, 16, 24, 32, 0, 7, -1};
  const int depth = depths[in.ConsumeIntegralInRange(0, 8)];
  const std::vector<std::uint8_t> bmp = EncodeBmp(picture, depth);
  Check(bmp.size() >= 54 && bmp[0] == 'B' && bmp[1] == 'M');
  Check(Le32(bmp, 2) == bmp.size());
  Check(Le32(bmp, 18) == std::uint32_t(picture.Width()) && Le32(bmp, 22) == std::uint32_t(picture.Height()));
  try {
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(picture);
    Check(!picture.Empty());
    // Fed a row at a time, the same stream.
    int y = 0;
    Check(EncodeJpeg(picture.Width(), picture.Height(), [&](Pixel* row) {
            std::copy(picture.Row(y), picture.Row(y) + picture.Width(), row);
            ++y;
          }) == jpeg);
    Check(jpeg.size() > 4 && jpeg[0] == 0xFF && jpeg[1] == 0xD8 && jpeg[jpeg.size() - 2] == 0xFF &&
          jpeg.back() == 0xD9);
  } catch (const JpegError&) {
    Check(picture.Empty());  // libjpeg refuses an empty image, nothing else
  }
}

}  // namespace
}  // namespace vz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: vz::FuzzCopy(in); break;
    case 1: vz::FuzzRectangle(in); break;
    case 2: vz::FuzzMapping(in); break;
    case 3: vz::FuzzSnapshot(in); break;
    default: vz::FuzzEncoders(in); break;
  }
  return 0;
}
