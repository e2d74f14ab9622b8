// The picture's copies, stretches and masked rectangles.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/reference/picture_reference.h"

namespace vz {
namespace {

// A picture whose every pixel names its own position.
Picture Numbered(int w, int h) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.Set(x, y, Pixel((x << 12) | y));
  return p;
}
Pixel At(int x, int y) { return Pixel((x << 12) | y); }
const Pixel kWhite = PixelOf(colors::White);
const Pixel kBlack = PixelOf(colors::Black);

TEST(Picture, StartsWhiteAndStoresColoursAsBgrx) {
  Picture p(3, 2);
  EXPECT_EQ(p.At(2, 1), kWhite);
  EXPECT_EQ(PixelOf(0x00CCEEFF), 0x00FFEECCu);  // red 255, green 238, blue 204
  EXPECT_EQ(ColorOf(PixelOf(colors::Fuchsia)), colors::Fuchsia);
}

TEST(Picture, UnscaledCopyAndInversion) {
  const Picture src = Numbered(10, 10);
  Picture dst(4, 4);
  dst.CopyFrom(Rect::FromSize(0, 0, 4, 4), src, Rect::FromSize(3, 5, 4, 4), RasterOp::SrcCopy);
  EXPECT_EQ(dst.At(0, 0), At(3, 5));
  EXPECT_EQ(dst.At(3, 3), At(6, 8));
  dst.CopyFrom(Rect::FromSize(0, 0, 4, 4), src, Rect::FromSize(3, 5, 4, 4), RasterOp::NotSrcCopy);
  EXPECT_EQ(dst.At(1, 2), ~At(4, 7) & 0xFFFFFFu);
}

TEST(Picture, SourceBeyondEitherEdgeReadsBlackThroughTheOperation) {
  const Picture src = Numbered(10, 10);
  Picture dst(6, 6);
  // Starts two columns and one row before the source.
  dst.CopyFrom(Rect::FromSize(0, 0, 6, 6), src, Rect::FromSize(-2, -1, 6, 6), RasterOp::SrcCopy);
  EXPECT_EQ(dst.At(0, 0), kBlack);
  EXPECT_EQ(dst.At(1, 3), kBlack);
  EXPECT_EQ(dst.At(3, 0), kBlack);
  EXPECT_EQ(dst.At(2, 1), At(0, 0));
  EXPECT_EQ(dst.At(5, 5), At(3, 4));
  // Wholly outside, inverted: white.
  dst.CopyFrom(Rect::FromSize(0, 0, 6, 6), src, Rect::FromSize(50, 50, 6, 6), RasterOp::NotSrcCopy);
  EXPECT_EQ(dst.At(4, 4), kWhite);
}

TEST(Picture, TargetIsClippedForAnyRectangle) {
  const Picture src = Numbered(10, 10);
  Picture dst(4, 4);
  const Rect targets[] = {Rect::FromSize(-3, -3, 5, 5), Rect::FromSize(2, 2, 100, 100),
                          Rect::FromSize(-100000, 0, 5, 5), Rect::FromSize(1000000, 1000000, 3, 3),
                          Rect{4, 4, 0, 0}};
  for (const Rect& to : targets) dst.CopyFrom(to, src, Rect::FromSize(0, 0, 10, 10), RasterOp::SrcCopy);
  Picture small(4, 4);
  small.CopyFrom(Rect::FromSize(-3, -3, 5, 5), src, Rect::FromSize(0, 0, 5, 5), RasterOp::SrcCopy);
  EXPECT_EQ(small.At(0, 0), At(3, 3));
  EXPECT_EQ(small.At(1, 1), At(4, 4));
  EXPECT_EQ(small.At(2, 2), kWhite);
}

TEST(Picture, StretchRepeatsAndDropsWholePixels) {
  const Picture src = Numbered(4, 3);
  Picture big(8, 6);
  big.CopyFrom(Rect::FromSize(0, 0, 8, 6), src, Rect::FromSize(0, 0, 4, 3), RasterOp::SrcCopy);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(big.At(x, y), At(x / 2, y / 2)) << x << "," << y;
  Picture half(2, 3);
  half.CopyFrom(Rect::FromSize(0, 0, 2, 3), src, Rect::FromSize(0, 0, 4, 3), RasterOp::SrcCopy);
  EXPECT_EQ(half.At(0, 0), At(1, 0));  // centre sampling: target 0 of 2 takes source 1 of 4
  EXPECT_EQ(half.At(1, 2), At(3, 2));
}

TEST(Picture, ReversedRectanglesMirrorInPlace) {
  const Picture original = Numbered(5, 4);
  Picture p = original;
  p.CopyFrom(Rect{5, 0, 0, 4}, p, Rect{0, 0, 5, 4}, RasterOp::SrcCopy);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(p.At(x, y), At(4 - x, y));
  p.CopyFrom(Rect{0, 4, 5, 0}, p, Rect{0, 0, 5, 4}, RasterOp::SrcCopy);
  EXPECT_EQ(p.At(0, 0), At(4, 3));
  // Twice each way gives the picture back.
  p.CopyFrom(Rect{5, 0, 0, 4}, p, Rect{0, 0, 5, 4}, RasterOp::SrcCopy);
  p.CopyFrom(Rect{0, 4, 5, 0}, p, Rect{0, 0, 5, 4}, RasterOp::SrcCopy);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(p.At(x, y), original.At(x, y));
}

TEST(Picture, InPlaceStretchReadsThePictureAsItWas) {
  Picture p = Numbered(4, 4);
  p.CopyFrom(Rect::FromSize(0, 0, 8, 8), p, Rect::FromSize(0, 0, 4, 4), RasterOp::SrcCopy);
  EXPECT_EQ(p.At(3, 3), At(1, 1));
  EXPECT_EQ(p.At(2, 0), At(1, 0));
}

TEST(Picture, MaskedRectangleOutlinesBlackAndFiltersTheInside) {
  Picture p(6, 5);
  p.Fill(PixelOf(0x00336699));
  p.DrawRectangle({1, 1, 5, 4}, colors::Black, colors::Yellow, PenMix::Mask);
  EXPECT_EQ(p.At(0, 0), PixelOf(0x00336699));  // outside untouched
  for (int x = 1; x < 5; ++x) {
    EXPECT_EQ(p.At(x, 1), kBlack);
    EXPECT_EQ(p.At(x, 3), kBlack);
  }
  EXPECT_EQ(p.At(1, 2), kBlack);
  EXPECT_EQ(p.At(4, 2), kBlack);
  EXPECT_EQ(p.At(2, 2), PixelOf(0x00006699));  // yellow clears blue
  EXPECT_EQ(p.At(5, 2), PixelOf(0x00336699));
  // A rectangle running past the picture draws only what lies inside.
  Picture q(4, 4);
  q.DrawRectangle({1, 1, 10, 10}, colors::Black, colors::Aqua, PenMix::Mask);
  EXPECT_EQ(q.At(1, 3), kBlack);
  EXPECT_EQ(q.At(3, 1), kBlack);
  EXPECT_EQ(q.At(3, 3), PixelOf(colors::Aqua));
}

// Every kind of rectangle pair, separate and self copies, both operations:
// the fast copy gives what the pixel rule gives.
TEST(Picture, CopiesFollowThePixelRule) {
  const Rect rects[] = {
      {0, 0, 7, 5},
      {2, 1, 5, 4},
      {7, 0, 0, 5},
      {0, 5, 7, 0},
      {-3, -2, 4, 3},
      {5, 3, 12, 9},
      {-20, -20, -13, -15},
      {1, 1, 3, 2},
      {6, 4, 1, 0},
      {0, 0, 15, 11},
      {-4, 2, 19, 3},
      {3, 0, 4, 40},
      {0, 0, 0, 5},
      {9, 9, 9, 9},
      {2, 6, -9, -1},
      // with the ones above, rectangles mirrored onto themselves: each axis,
      // both, odd and even sizes
      {1, 0, 6, 4},
      {5, 4, 2, 1},
      {2, 4, 5, 1},
      {3, 1, 1, 2},
      {7, 5, 0, 0},
  };
  const Picture other = Numbered(6, 4);
  for (const VectorBuild build : RunnableBuilds())
    for (bool self : {false, true})
      for (RasterOp op : {RasterOp::SrcCopy, RasterOp::NotSrcCopy})
        for (const Rect& to : rects)
          for (const Rect& from : rects) {
            Picture fast = Numbered(7, 5), slow = fast;
            fast.UseRuns(PixelRuns::Of(build));
            const Picture& source = self ? fast : other;
            const Picture& slowSource = self ? slow : other;
            fast.CopyFrom(to, source, from, op);
            reference::CopyFrom(slow, to, slowSource, from, op);
            ASSERT_TRUE(reference::SamePixels(fast, slow))
                << "build " << int(build) << " self " << self << " op " << int(op) << " to " << to.left << ","
                << to.top << "," << to.right << "," << to.bottom << " from " << from.left << "," << from.top
                << "," << from.right << "," << from.bottom;
          }
}

// The copy with its film in one pass equals the copy, then the film drawn
// over it, for any copy (stretched, mirrored, partly outside, in place) and
// any film (beyond the copy, a single row or column, reversed).
TEST(Picture, ACopyWithItsFilmEqualsTheCopyThenTheFilm) {
  const Rect copies[] = {{0, 0, 7, 5},   {2, 1, 5, 4}, {7, 0, 0, 5},
                         {-3, -2, 4, 3}, {1, 1, 3, 2}, {0, 0, 15, 11}};
  const Rect films[] = {{1, 1, 6, 4}, {0, 0, 7, 5}, {-2, -1, 9, 8}, {2, 2, 3, 3}, {1, 3, 6, 4},
                        {4, 0, 5, 5}, {5, 4, 1, 1}, {3, 1, 3, 4},   {0, 9, 7, 12}};
  const Picture other = Numbered(6, 4);
  for (const VectorBuild build : RunnableBuilds())
    for (bool self : {false, true})
      for (RasterOp op : {RasterOp::SrcCopy, RasterOp::NotSrcCopy})
        for (const Rect& to : copies)
          for (const Rect& from : copies)
            for (const Rect& film : films) {
              Picture once = Numbered(7, 5), twice = once;
              once.UseRuns(PixelRuns::Of(build));
              once.CopyFrom(to, self ? once : other, from, op, {film, colors::Black, ColorRef(0x00C0F0E0)});
              twice.CopyFrom(to, self ? twice : other, from, op);
              twice.DrawRectangle(film, colors::Black, ColorRef(0x00C0F0E0), PenMix::Mask);
              ASSERT_TRUE(reference::SamePixels(once, twice))
                  << "build " << int(build) << " self " << self << " op " << int(op) << " to " << to.left
                  << "," << to.top << "," << to.right << "," << to.bottom << " from " << from.left << ","
                  << from.top << "," << from.right << "," << from.bottom << " film " << film.left << ","
                  << film.top << "," << film.right << "," << film.bottom;
            }
}

// Rows long enough to be copied in blocks, at every alignment of the target
// and of the source, with and without a film whose span ends anywhere: the
// blocks give what the pixel rule gives, in every build of the loops this
// processor runs.
TEST(Picture, LongRunsAtEveryAlignmentFollowThePixelRule) {
  const Picture other = Numbered(100, 3);
  for (const VectorBuild build : RunnableBuilds())
    for (RasterOp op : {RasterOp::SrcCopy, RasterOp::NotSrcCopy})
      for (int width : {15, 16, 17, 31, 33, 48, 63, 70})
        for (int to = 0; to <= 16; ++to)
          for (int from : {0, 1, 5})
            for (int film = 0; film < 3; ++film) {
              Picture fast = Numbered(90, 3), slow = fast;
              fast.UseRuns(PixelRuns::Of(build));
              const Rect target{to, 0, to + width, 3}, source{from, 0, from + width, 3};
              // no film; one over the copy; one whose sides lie inside the run
              const Rect filmRect = film == 1 ? target : Rect{to + 5, 0, to + width - 3, 3};
              if (film == 0) {
                fast.CopyFrom(target, other, source, op);
              } else {
                fast.CopyFrom(target, other, source, op, {filmRect, colors::Black, ColorRef(0x00C0F0E0)});
              }
              reference::CopyFrom(slow, target, other, source, op);
              if (film != 0) slow.DrawRectangle(filmRect, colors::Black, ColorRef(0x00C0F0E0), PenMix::Mask);
              ASSERT_TRUE(reference::SamePixels(fast, slow))
                  << "build " << int(build) << " op " << int(op) << " width " << width << " to " << to
                  << " from " << from << " film " << film;
            }
}

// On an x86-64 processor with AVX-512 (as where these tests run), each of the
// three builds is run above; the processor's best is the one the program takes.
TEST(Picture, EveryBuildOfTheLoopsTheProcessorRunsIsListedBestFirst) {
  const std::vector<VectorBuild> builds = RunnableBuilds();
  ASSERT_FALSE(builds.empty());
  EXPECT_EQ(builds.back(), VectorBuild::Portable);
  EXPECT_EQ(&PixelRuns::Best(), &PixelRuns::Of(builds.front()));
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__)
  if (__builtin_cpu_supports("avx512f")) {
    EXPECT_EQ(builds,
              (std::vector<VectorBuild>{VectorBuild::Avx512, VectorBuild::Avx2, VectorBuild::Portable}));
    EXPECT_NE(&PixelRuns::Of(VectorBuild::Avx512), &PixelRuns::Of(VectorBuild::Avx2));
  }
#endif
}

// A source with no columns (or no rows) has no pixels to read: black.
TEST(Picture, AnEmptySourceReadsBlack) {
  const Picture noColumns(0, 3), noRows(3, 0);
  for (const Picture* source : {&noColumns, &noRows}) {
    Picture p = Numbered(3, 3);
    p.CopyFrom({0, 0, 3, 3}, *source, {0, 0, 3, 3}, RasterOp::NotSrcCopy);
    EXPECT_EQ(p.At(2, 2), kWhite);
    p.CopyFrom({0, 0, 3, 3}, *source, {0, 0, 1, 1}, RasterOp::SrcCopy);
    EXPECT_EQ(p.At(1, 1), kBlack);
  }
}

// Rectangles across the whole int range cost only the pixels they touch, and
// sample exactly: a target of 2^32 - 1 columns starting at INT_MIN puts index
// 2^31 at column 0, which takes source floor((2^32 + 1) * 4 / (2^33 - 2)) = 2.
TEST(Picture, ExtremeRectanglesAreCheapAndExact) {
  const Picture src = Numbered(4, 1);
  Picture wide(4, 1);
  wide.CopyFrom({INT_MIN, 0, INT_MAX, 1}, src, {0, 0, 4, 1}, RasterOp::SrcCopy);
  EXPECT_EQ(wide.At(0, 0), At(2, 0));
  EXPECT_EQ(wide.At(3, 0), At(2, 0));
  Picture dot(1, 1);
  dot.CopyFrom({0, 0, 1, 1}, src, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, RasterOp::NotSrcCopy);
  EXPECT_EQ(dot.At(0, 0), kWhite);  // the middle of the range lies beyond the source: inverted black
  dot.CopyFrom({INT_MAX, INT_MAX, INT_MIN, INT_MIN}, src, {INT_MIN, 0, INT_MAX, 1}, RasterOp::SrcCopy);
  EXPECT_EQ(dot.At(0, 0), kBlack);
  dot.CopyFrom({INT_MIN, 0, INT_MIN + 1, 1}, src, {0, 0, 4, 1}, RasterOp::SrcCopy);  // far off the target
  EXPECT_EQ(dot.At(0, 0), kBlack);
  Picture filled = Numbered(3, 3);
  filled.DrawRectangle({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, colors::Black, colors::Yellow, PenMix::Mask);
  EXPECT_EQ(filled.At(2, 2),
            At(2, 2) & PixelOf(colors::Yellow));  // all inside; the outline is off the picture
  filled.DrawRectangle({INT_MAX, INT_MAX, INT_MIN, INT_MIN}, colors::Black, colors::Black, PenMix::Copy);
  EXPECT_EQ(filled.At(1, 1), kBlack);
}

}  // namespace
}  // namespace vz
