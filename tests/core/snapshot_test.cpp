// The selection snapshot.
#include "export/snapshot.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "tests/reference/picture_reference.h"

namespace vz {
namespace {

// Checks the selection snapshot against a synthetic shot whose pixels are computed from their
// positions, so a wrong source pixel shows as a wrong value. The fixture fills a 1280 x 800 shot
// with that pattern and hands out inputs pointing at it; the tests adjust the inputs, build, and
// compare with the pattern, an earlier build or the reference. The pattern repeats every 256
// columns and rows, so it tells positions apart only within that distance.
Pixel ShotPixel(int x, int y) {
  return Pixel(((x * 3) & 0xFF) << 16 | ((y * 7) & 0xFF) << 8 | ((x ^ y) & 0xFF));
}

class Snapshot : public ::testing::Test {
 protected:
  Snapshot() : shot(1280, 800) {
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) shot.Set(x, y, ShotPixel(x, y));
  }
  // The result holds the address of the fixture's shot and must not outlive the test. Fields not
  // set here keep their defaults.
  SnapshotInputs At(int cw, int ch, Point origin = {100, 50}) {
    SnapshotInputs in;
    in.client = {cw, ch};
    in.viewOrigin = origin;
    in.shot = &shot;
    return in;
  }
  Picture shot;
};

TEST_F(Snapshot, AtTheDesignSizeItIsTheRegionOneToOne) {
  const Picture p = BuildSnapshot(At(292, 173));
  ASSERT_EQ(p.Width(), 292);
  ASSERT_EQ(p.Height(), 173);
  for (Point q : {Point{0, 0}, Point{291, 172}, Point{150, 80}})
    EXPECT_EQ(p.At(q.x, q.y), ShotPixel(100 + q.x, 50 + q.y));
}

TEST_F(Snapshot, TwiceTheDesignSizeMakesTwoByTwoBlocks) {
  const Picture p = BuildSnapshot(At(584, 346));  // R 1168, B 692
  // The odd steps reach even and odd coordinates, so both halves of a block are read: x = 41 takes
  // source 83 * 584 / 2336 = 20, the same as x = 40.
  for (int y = 0; y < 346; y += 37)
    for (int x = 0; x < 584; x += 41)
      ASSERT_EQ(p.At(x, y), ShotPixel(100 + x / 2, 50 + y / 2)) << x << "," << y;
}

// The block sizes here fit R = width * width / 292 and B = height * height / 173 with the fraction
// dropped: 413 * 413 / 292 = 584.1 and 245 * 245 / 173 = 346.97 give 584 and 346.
TEST_F(Snapshot, TruncatedQuotientsAndASmallerClient) {
  // 413 x 245: R = 584, B = 346, so the block is (0, 0)-(292, 173) scaled by 584 / 413.
  const Picture big = BuildSnapshot(At(413, 245));
  // Column 412 takes 825 * 413 / 1168 = 291 and row 244 takes 489 * 245 / 692 = 173, so the shot
  // pixel is (391, 223).
  EXPECT_EQ(big.At(412, 244),
            ShotPixel(100 + (2 * 412 + 1) * 413 / (2 * 584), 50 + (2 * 244 + 1) * 245 / (2 * 346)));
  // 284 x 166: R = 276, B = 159; columns from 276 and rows from 159 stay one to one.
  const Picture small = BuildSnapshot(At(284, 166));
  // Column 280 is right of the block although row 10 crosses it; the next check is the reverse
  // case, below the block.
  EXPECT_EQ(small.At(280, 10), ShotPixel(100 + 280, 50 + 10));
  EXPECT_EQ(small.At(10, 162), ShotPixel(100 + 10, 50 + 162));
  // The block's last pixel takes 551 * 284 / 552 = 283 and 317 * 166 / 318 = 165, the last column
  // and row of the client.
  EXPECT_EQ(small.At(275, 158),
            ShotPixel(100 + (2 * 275 + 1) * 284 / (2 * 276), 50 + (2 * 158 + 1) * 166 / (2 * 159)));
}

TEST_F(Snapshot, InversionFilmAndCropApplyInThatOrder) {
  for (Size client : {Size{292, 173}, Size{284, 166}, Size{600, 400}}) {
    SnapshotInputs in = At(client.width, client.height);
    const Picture plain = BuildSnapshot(in);
    in.copyMode = RasterOp::NotSrcCopy;
    const Picture inverted = BuildSnapshot(in);
    for (int y = 0; y < client.height; y += 13)
      for (int x = 0; x < client.width; x += 17) ASSERT_EQ(inverted.At(x, y), ~plain.At(x, y) & 0xFFFFFF);
    in.filmOn = true;
    in.filmColor = colors::Yellow;
    const Picture filmed = BuildSnapshot(in);
    EXPECT_EQ(filmed.At(0, 5), 0u);
    EXPECT_EQ(filmed.At(client.width - 1, 5), 0u);
    EXPECT_EQ(filmed.At(5, client.height - 1), 0u);
    // Filming before the inversion would give ~(plain & yellow) here, and a white outline.
    EXPECT_EQ(filmed.At(20, 20), inverted.At(20, 20) & PixelOf(colors::Yellow));
    in.compactOn = true;
    in.compactSize = 150;
    const Picture crop = BuildSnapshot(in);
    ASSERT_EQ(crop.Width(), 150);
    ASSERT_EQ(crop.Height(), 150);
    // The outline follows the client, not the crop: drawn after cropping, it would turn this
    // corner black.
    EXPECT_EQ(crop.At(149, 149), filmed.At(149, 149));
    EXPECT_EQ(crop.At(0, 0), 0u);
  }
}

TEST_F(Snapshot, BeyondTheShotReadsBlackAsTheLiveViewDoes) {
  const Picture p = BuildSnapshot(At(292, 173, {-10, 700}));
  EXPECT_EQ(p.At(5, 5), 0u);
  // Shot column -10 + 10 = 0 and row 700 + 99 = 799 are the last ones inside; the row below is
  // 800, outside.
  EXPECT_EQ(p.At(10, 99), ShotPixel(0, 799));
  EXPECT_EQ(p.At(10, 100), 0u);
}

// The one-pass snapshot against its steps done one after another, for the
// sizes that stretch, shrink or leave the block, with every option; and made
// a row at a time into one reused row, as an encoder takes them; with each
// build of the pixel loops this processor runs.
TEST_F(Snapshot, OnePassGivesThePixelsOfItsSteps) {
  // The client at (-900, 790) covers columns -900 to -9, wholly left of the shot; the one at
  // (1270, 0) has ten columns inside and seven beyond the right edge.
  struct Case {
    Size client;
    Point origin;
  } cases[] = {
      {{292, 173}, {100, 50}}, {{406, 249}, {1000, 700}}, {{284, 166}, {-30, -9}}, {{1, 1}, {5, 5}},
      {{17, 300}, {1270, 0}},  {{892, 573}, {-900, 790}}, {{406, 249}, {3, -1}},  // the first block row lies
                                                                                  // just above the shot
  };
  for (const VectorBuild build : RunnableBuilds())
    for (const Case& c : cases)
      for (int options = 0; options < 8; ++options)
        for (int crop : {0, 50, 200}) {
          SCOPED_TRACE(int(build));
          SnapshotInputs in = At(c.client.width, c.client.height, c.origin);
          in.runs = &PixelRuns::Of(build);
          // Bit 0 inverts, bit 1 switches the film on and bit 2 picks its colour, so options 4 and
          // 5 change the colour with the film off.
          in.copyMode = (options & 1) ? RasterOp::NotSrcCopy : RasterOp::SrcCopy;
          in.filmOn = (options & 2) != 0;
          in.filmColor = (options & 4) ? colors::Fuchsia : colors::Lime;
          in.compactOn = crop != 0;
          in.compactSize = crop;
          const Picture built = BuildSnapshot(in);
          ASSERT_TRUE(reference::SamePixels(built, reference::Snapshot(in)))
              << c.client.width << " x " << c.client.height << " options " << options << " crop " << crop;
          SnapshotRows rows(in);
          ASSERT_EQ(rows.Width(), built.Width());
          ASSERT_EQ(rows.Height(), built.Height());
          std::vector<Pixel> row(std::size_t(rows.Width()));
          for (int y = 0; y < rows.Height(); ++y) {
            // Next takes no row number, so the calls must run from the top row down, once each.
            // The buffer is not cleared between them: a pixel left unwritten would keep the value
            // from the row above.
            rows.Next(row.data());
            ASSERT_TRUE(std::equal(row.begin(), row.end(), built.Row(y)))
                << c.client.width << " x " << c.client.height << " options " << options << " crop " << crop
                << " row " << y;
          }
        }
}

}  // namespace
}  // namespace vz
