// The screen cast's frame copy, fed made-up buffers: a frame is taken only
// whole and of the format agreed on last, and never read past its buffer
// (the sanitizers' build runs these too).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/qt/cast_frames.h"

namespace vz::qt {
namespace {

using std::chrono::milliseconds;

// A mapped plane of `width` x `height` pixels, rows `stride` bytes apart after
// `offset` bytes, pixel (x, y) = base + y * 256 + x; exactly as long as the
// rows need, so that a read past it is the sanitizers' to see.
struct Plane {
  std::vector<std::uint8_t> bytes;
  CastBuffer buffer;
  Plane(int width, int height, std::uint32_t base, std::size_t stride = 0, std::size_t offset = 0) {
    if (stride == 0) stride = std::size_t(width) * 4;
    bytes.assign(offset + stride * std::size_t(height - 1) + std::size_t(width) * 4, 0xEE);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = base + std::uint32_t(y) * 256 + std::uint32_t(x);
        std::memcpy(&bytes[offset + stride * std::size_t(y) + std::size_t(x) * 4], &pixel, 4);
      }
    buffer = {1, bytes.data(), bytes.size(), offset, bytes.size() - offset, std::int64_t(stride), false};
  }
};

TEST(CastFramesTest, CopiesRowsPastTheirStrideAndOffset) {
  CastFrames frames;
  frames.Formatted(3, 2);
  Plane plane(3, 2, 0x100000, 20, 8);
  ASSERT_EQ(CastFrames::Taken::Frame, frames.Arrived(plane.buffer));
  CastFrame frame;
  ASSERT_TRUE(frames.Latest(frame, 0, milliseconds(0)));
  ASSERT_EQ(3, frame.width);
  ASSERT_EQ(2, frame.height);
  EXPECT_EQ((std::vector<std::uint32_t>{0x100000, 0x100001, 0x100002, 0x100100, 0x100101, 0x100102}),
            frame.pixels);
  EXPECT_FALSE(frames.Latest(frame, 1, milliseconds(0))) << "no frame later than the first";
  EXPECT_FALSE(frames.Latest(frame, 0, milliseconds(0))) << "a frame is served once";
  Plane next(3, 2, 0x200000);
  ASSERT_EQ(CastFrames::Taken::Frame, frames.Arrived(next.buffer));
  ASSERT_TRUE(frames.Latest(frame, 1, milliseconds(0)));
  EXPECT_EQ((std::vector<std::uint32_t>{0x200000, 0x200001, 0x200002, 0x200100, 0x200101, 0x200102}),
            frame.pixels);
}

TEST(CastFramesTest, ANewSizeIsNeverReadOutOfTheOldFrame) {
  // The screen grows (a new resolution, scale or rotation) and no frame of
  // the new size has come yet: the shot has nothing, rather than the new
  // size's worth of pixels read out of the old, smaller frame.
  CastFrames frames;
  frames.Formatted(4, 2);
  Plane small(4, 2, 0x10000);
  ASSERT_EQ(CastFrames::Taken::Frame, frames.Arrived(small.buffer));
  frames.Formatted(8, 6);
  CastFrame frame;
  EXPECT_FALSE(frames.Latest(frame, 0, milliseconds(20)));
  // An old-size buffer still queued is too small for the new format.
  EXPECT_EQ(CastFrames::Taken::TooSmall, frames.Arrived(small.buffer));
  EXPECT_FALSE(frames.Latest(frame, 0, milliseconds(0)));

  Plane large(8, 6, 0x20000);
  ASSERT_EQ(CastFrames::Taken::Frame, frames.Arrived(large.buffer));
  ASSERT_TRUE(frames.Latest(frame, 0, milliseconds(0)));
  EXPECT_EQ(8, frame.width);
  EXPECT_EQ(6, frame.height);
  EXPECT_EQ(0x20507u, frame.pixels.back());
}

TEST(CastFramesTest, BuffersThatHoldNoWholeFrameLeaveTheFrameInHand) {
  struct Case {
    const char* what;
    CastFrames::Taken expected;
    void (*spoil)(CastBuffer&);
  };
  const Case cases[] = {
      {"an empty chunk (only the pointer moved)", CastFrames::Taken::Empty, [](CastBuffer& b) { b.size = 0; }},
      {"a chunk marked corrupted", CastFrames::Taken::Corrupted, [](CastBuffer& b) { b.corrupted = true; }},
      {"no data plane", CastFrames::Taken::NoPlane, [](CastBuffer& b) { b.planes = 0; }},
      {"a plane not mapped", CastFrames::Taken::Unmapped, [](CastBuffer& b) { b.data = nullptr; }},
      {"a mapping a byte short", CastFrames::Taken::TooSmall, [](CastBuffer& b) { --b.mapped; }},
      {"a chunk a byte short", CastFrames::Taken::TooSmall, [](CastBuffer& b) { --b.size; }},
      {"rows closer than a row", CastFrames::Taken::TooSmall, [](CastBuffer& b) { b.stride = 4; }},
      {"rows bottom-up", CastFrames::Taken::TooSmall, [](CastBuffer& b) { b.stride = -16; }},
      {"an offset past the mapping", CastFrames::Taken::TooSmall, [](CastBuffer& b) { b.offset = b.mapped + 1; }},
      {"a huge stride", CastFrames::Taken::TooSmall, [](CastBuffer& b) { b.stride = INT64_MAX / 2; }},
      // (where a size is 32 bits wide, 2^32 + 16 would pass for 16)
      {"a stride past 32 bits", CastFrames::Taken::TooSmall, [](CastBuffer& b) { b.stride = (std::int64_t(1) << 32) + 16; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CastFrames frames;
    frames.Formatted(4, 3);
    Plane good(4, 3, 0x300000);
    ASSERT_EQ(CastFrames::Taken::Frame, frames.Arrived(good.buffer));
    Plane other(4, 3, 0x400000);
    c.spoil(other.buffer);
    EXPECT_EQ(c.expected, frames.Arrived(other.buffer));
    EXPECT_EQ(1u, frames.Count()) << "not counted as a fresh frame";
    CastFrame frame;
    ASSERT_TRUE(frames.Latest(frame, 0, milliseconds(0)));
    EXPECT_EQ(0x300000u, frame.pixels.front()) << "the frame in hand kept";
  }
  CastFrames unformatted;
  Plane plane(4, 3, 0);
  EXPECT_EQ(CastFrames::Taken::NoFormat, unformatted.Arrived(plane.buffer));
}

TEST(CastFramesTest, AnEndedStreamGivesNothingAndStopsTheWait) {
  CastFrames frames;
  frames.Formatted(2, 2);
  Plane plane(2, 2, 0);
  ASSERT_EQ(CastFrames::Taken::Frame, frames.Arrived(plane.buffer));
  frames.Ended();
  CastFrame frame;
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(frames.Latest(frame, 0, milliseconds(5000))) << "the last frame is not served as the screen now";
  EXPECT_LT(std::chrono::steady_clock::now() - before, milliseconds(1000));
  EXPECT_TRUE(frames.HasEnded());
  frames.Reset();
  EXPECT_FALSE(frames.HasEnded());
  EXPECT_EQ(0u, frames.Count());
}

}  // namespace
}  // namespace vz::qt
