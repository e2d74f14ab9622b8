// The BMP and JPEG writers.
#include <cstring>

#include <gtest/gtest.h>

#include "export/bmp_writer.h"
#include "export/jpeg_writer.h"
#include "tests/reference/libjpeg_reference.h"

extern "C" {
#include <jpeglib.h>
}

namespace vz {
namespace {

// Reads four bytes, lowest first, as BMP headers store them. The last byte becomes unsigned before
// its shift, because 0x80 or more moved up to bit 31 would not fit an int. Nothing checks the
// index, so at + 3 must lie inside the vector.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint16_t(b[at] | b[at + 1] << 8);
}

// The colour depends on the position, so a flipped, shifted or channel-swapped picture shows up:
// (2, 1) gives red 10, green 3, blue 4. The top byte stays zero, which lets a stored pixel be
// compared with At() directly.
Picture Sample(int w, int h) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.Set(x, y, Pixel((x * 5 & 0xFF) << 16 | (y * 3 & 0xFF) << 8 | ((x + 2 * y) & 0xFF)));
  return p;
}

TEST(BmpFile, ThirtyTwoBitsAtTheDesignSize) {
  const Picture p = Sample(292, 173);
  const auto b = EncodeBmp(p, 32);
  // 54 is the 14-byte file header plus the 40-byte info header; the pixels add 1168 x 173 =
  // 202064. This asserts because the reads below index up to the last byte.
  ASSERT_EQ(b.size(), 54u + 292 * 4 * 173);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(U32(b, 2), b.size());
  EXPECT_EQ(U32(b, 10), 54u);
  EXPECT_EQ(U32(b, 14), 40u);
  EXPECT_EQ(U32(b, 18), 292u);
  EXPECT_EQ(U32(b, 22), 173u);  // positive: bottom-up
  EXPECT_EQ(U16(b, 26), 1);
  EXPECT_EQ(U16(b, 28), 32);
  EXPECT_EQ(U32(b, 30), 0u);
  EXPECT_EQ(U32(b, 34), 292u * 4 * 173);
  EXPECT_EQ(U32(b, 46), 0u);
  // The first stored row is the picture's bottom row: blue, green, red, unused.
  const Pixel bottomLeft = p.At(0, 172), topRight = p.At(291, 0);
  EXPECT_EQ(U32(b, 54), bottomLeft);
  // Row 172 of the file is the picture's top row, so this is the last pixel stored, at byte 202114
  // of 202118.
  EXPECT_EQ(U32(b, 54 + 292 * 4 * 172 + 291 * 4), topRight);
  // Picture row y is file row 172 - y. The mask demands that the stored fourth byte is zero.
  for (int y = 0; y < 173; ++y)
    for (int x = 0; x < 292; ++x)
      ASSERT_EQ(U32(b, 54 + std::size_t(172 - y) * 292 * 4 + std::size_t(x) * 4), p.At(x, y) & 0x00FFFFFFu)
          << x << "," << y;
}

TEST(BmpFile, OtherDepthsPadRowsAndCarryAColourTable) {
  const Picture p = Sample(5, 3);
  // Five pixels leave padding at each depth, as rows round up to four bytes: 24 bits need 15 and
  // take 16, 4 bits need 3 and take 4. The table has four bytes for each of its 2^depth colours,
  // 16 x 4 = 64 at depth 4.
  const struct {
    int depth;
    std::uint32_t stride, table;
  } rows[] = {{24, 16, 0}, {16, 12, 0}, {8, 8, 1024}, {4, 4, 64}, {1, 4, 8}};
  for (const auto& row : rows) {
    const auto b = EncodeBmp(p, row.depth);
    EXPECT_EQ(b.size(), 54 + row.table + row.stride * 3) << row.depth;
    EXPECT_EQ(U32(b, 10), 54 + row.table);
    EXPECT_EQ(U16(b, 28), row.depth);
    EXPECT_EQ(U32(b, 46), row.table / 4);
    // Each row's padding past its pixels' bytes is zero.
    const std::uint32_t used = (5 * std::uint32_t(row.depth) + 7) / 8;
    // At depth 4 the row's 20 bits fill 3 bytes, so only byte 3 is checked; at depth 1 it is bytes
    // 1 to 3.
    for (std::uint32_t r = 0; r < 3; ++r)
      for (std::uint32_t k = used; k < row.stride; ++k)
        EXPECT_EQ(b[54 + row.table + r * row.stride + k], 0) << row.depth << " row " << r << " byte " << k;
  }
  // 24 bits: blue, green, red of the bottom-left pixel first.
  const auto b24 = EncodeBmp(p, 24);
  // Pixel (0, 2) is red 0, green 6, blue 4, so the bytes run 4, 6, 0.
  EXPECT_EQ(b24[54], std::uint8_t(p.At(0, 2)));
  EXPECT_EQ(b24[56], std::uint8_t(p.At(0, 2) >> 16));
  // 16 bits: red in bits 10 to 14.
  Picture red(1, 1);
  red.Fill(PixelOf(colors::Red));
  EXPECT_EQ(U16(EncodeBmp(red, 16), 54), 0x7C00);
}

TEST(JpegFile, BaselineJfifAtQualityNinety) {
  const Picture p = Sample(64, 40);
  const auto j = EncodeJpeg(p);
  ASSERT_GT(j.size(), 200u);
  EXPECT_EQ(j[0], 0xFF);
  EXPECT_EQ(j[1], 0xD8);
  // APP0: "JFIF\0", version 1.01, no density unit, density 1 x 1, no thumbnail.
  ASSERT_EQ(j[2], 0xFF);
  ASSERT_EQ(j[3], 0xE0);
  // The compared bytes contain zeros, so the length is given; a string comparison would stop after
  // "JFIF".
  EXPECT_EQ(std::memcmp(&j[6], "JFIF\0\1\1\0\0\1\0\1\0\0", 14), 0);
  // Walk the markers: quantisation tables and the frame header.
  static const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                  35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                  58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
  int luminance[64] = {}, frames = 0;
  bool progressive = false;
  // Starts behind the two-byte start marker. A segment's length counts its own two bytes but not
  // the marker's, hence the step of 2 + length. The walk must end at 0xDA, since the coded data
  // after it has no length to step by.
  for (std::size_t at = 2; at + 4 < j.size() && j[at] == 0xFF;) {
    const int marker = j[at + 1];
    const std::size_t length = std::size_t(j[at + 2] << 8 | j[at + 3]);
    // The low four bits are the table's number, 0 being luminance here. Its values come in zigzag
    // order: the third one, i = 2, belongs at index 8, the start of the second row.
    if (marker == 0xDB && (j[at + 4] & 0x0F) == 0) {
      for (int i = 0; i < 64; ++i) luminance[kZigzag[i]] = j[at + 5 + std::size_t(i)];
    }
    if (marker == 0xC2) progressive = true;
    if (marker == 0xC0) {
      ++frames;
      EXPECT_EQ(j[at + 4], 8);      // 8-bit samples
      EXPECT_EQ(j[at + 9], 3);      // components
      EXPECT_EQ(j[at + 11], 0x22);  // Y 2 x 2
      EXPECT_EQ(j[at + 14], 0x11);  // Cb
      EXPECT_EQ(j[at + 17], 0x11);  // Cr
    }
    if (marker == 0xDA) break;
    at += 2 + length;
  }
  EXPECT_EQ(frames, 1);
  EXPECT_FALSE(progressive);
  // Quality 90 scales the standard table to 20 percent, rounded: 16 gives (16 x 20 + 50) / 100 =
  // 3, and 61 gives 12.
  const int firstRow[8] = {3, 2, 2, 3, 5, 8, 10, 12};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(luminance[i], firstRow[i]) << i;
  EXPECT_EQ(j[j.size() - 2], 0xFF);
  EXPECT_EQ(j[j.size() - 1], 0xD9);
}

// The encoder hands libjpeg the picture's own blue-green-red-x rows; the
// stream is byte for byte the one of the documented red-green-blue rows with
// the same settings, whatever the unused byte holds.
TEST(JpegFile, TheRowsAsTheyAreGiveTheStreamOfRgbRows) {
  // Neither side is a multiple of the 16-pixel blocks that 2 x 2 sampling makes, so the filling of
  // partial blocks is compared too.
  Picture p = Sample(67, 45);
  p.Set(3, 4, p.At(3, 4) | 0xFF000000u);
  std::vector<JSAMPLE> rgb(std::size_t(p.Width()) * p.Height() * 3);
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) {
      JSAMPLE* q = &rgb[(std::size_t(y) * p.Width() + x) * 3];
      q[0] = JSAMPLE(p.At(x, y) >> 16);
      q[1] = JSAMPLE(p.At(x, y) >> 8);
      q[2] = JSAMPLE(p.At(x, y));
    }
  std::vector<JSAMPROW> rows(std::size_t(p.Height()));
  for (int y = 0; y < p.Height(); ++y) rows[std::size_t(y)] = &rgb[std::size_t(y) * p.Width() * 3];
  const std::vector<std::uint8_t> expected =
      reference::LibjpegEncode(p.Width(), p.Height(), rows.data(), 3, JCS_RGB);
  EXPECT_EQ(EncodeJpeg(p), expected);
}

TEST(JpegFile, ColoursSurviveTheRoundTrip) {
  Picture p(32, 32);
  p.Fill(PixelOf(0x00204080));  // red 0x80, green 0x40, blue 0x20
  const auto j = EncodeJpeg(p);
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  // The error handler must be in place before the create call, which may already report through
  // it.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, j.data(), (unsigned long)j.size());
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  std::vector<JSAMPLE> row(32 * 3);
  JSAMPROW rows[1] = {row.data()};
  jpeg_read_scanlines(&cinfo, rows, 1);
  EXPECT_NEAR(row[0], 0x80, 3);
  EXPECT_NEAR(row[1], 0x40, 3);
  EXPECT_NEAR(row[2], 0x20, 3);
  // Only one of 32 rows was read, and finishing early is an error in libjpeg, so the decompression
  // is aborted.
  jpeg_abort_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
}

TEST(JpegFile, EncoderErrorsCarryLibjpegsMessageNumber) {
  const Picture empty;
  try {
    // Must throw: reaching the next line fails the test.
    EncodeJpeg(empty);
    FAIL() << "an empty picture cannot be encoded";
  } catch (const JpegError& e) {
    EXPECT_GT(e.Code(), 0);
    EXPECT_EQ(std::string(e.what()), "JPEG ｴﾗｰ #" + std::to_string(e.Code()));
  }
}

}  // namespace
}  // namespace vz
