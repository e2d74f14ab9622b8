#include "export/jpeg_writer.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace vz {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Everything libjpeg's callbacks reach, in one C-compatible block: the error
// handler jumps back here instead of ending the process.
struct Session {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  jpeg_destination_mgr destination;
  std::jmp_buf failed;
  std::vector<std::uint8_t>* stream;
  JOCTET chunk[kChunk];
};

Session* Of(j_compress_ptr cinfo) { return reinterpret_cast<Session*>(cinfo); }  // cinfo is the first member

void OnError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Session*>(cinfo)->failed, 1); }

void InitDestination(j_compress_ptr cinfo) {
  Session* s = Of(cinfo);
  s->destination.next_output_byte = s->chunk;
  s->destination.free_in_buffer = kChunk;
}

// Appends to the stream; a failure becomes libjpeg's own out-of-memory error,
// since no exception may cross libjpeg's C frames.
void Append(j_compress_ptr cinfo, std::size_t n) {
  Session* s = Of(cinfo);
  bool ok = true;
  try {
    s->stream->insert(s->stream->end(), s->chunk, s->chunk + n);
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
    std::longjmp(s->failed, 1);
  }
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  Append(cinfo, kChunk);
  InitDestination(cinfo);
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) { Append(cinfo, kChunk - Of(cinfo)->destination.free_in_buffer); }

// The rows, a batch at a time made into `batch` by `next`.
struct Rows {
  const std::function<void(Pixel*)>* next = nullptr;
  JSAMPROW* batch = nullptr;
  int batchRows = 0;
};

// Returns 0, or libjpeg's message number. No C++ object lives across the jump.
int Compress(Session& s, int width, int height, const Rows& rows) {
  s.cinfo.err = jpeg_std_error(&s.errors);
  s.errors.error_exit = OnError;
  if (setjmp(s.failed)) {
    const int code = s.errors.msg_code;
    jpeg_destroy_compress(&s.cinfo);
    return code == 0 ? -1 : code;
  }
  jpeg_create_compress(&s.cinfo);
  s.destination.init_destination = InitDestination;
  s.destination.empty_output_buffer = EmptyOutputBuffer;
  s.destination.term_destination = TermDestination;
  s.cinfo.dest = &s.destination;
  s.cinfo.image_width = JDIMENSION(width);
  s.cinfo.image_height = JDIMENSION(height);
  // The picture's rows as they are: each pixel a word 0x00RRGGBB, which lies
  // in memory as blue, green, red and an unused byte on a little-endian
  // machine (the unused byte first on a big-endian one). libjpeg-turbo reads
  // them in that order and drops the unused byte, which gives the very
  // stream that red, green, blue rows would.
  s.cinfo.input_components = 4;
  s.cinfo.in_color_space = std::endian::native == std::endian::big ? JCS_EXT_XRGB : JCS_EXT_BGRX;
  jpeg_set_defaults(&s.cinfo);
  jpeg_set_quality(&s.cinfo, 90, TRUE);
  jpeg_start_compress(&s.cinfo, TRUE);
  while (s.cinfo.next_scanline < s.cinfo.image_height) {
    const JDIMENSION left = s.cinfo.image_height - s.cinfo.next_scanline;
    // The encoder copies what it is given before it returns, so the batch
    // is made again in the same rows.
    const JDIMENSION n = std::min<JDIMENSION>(left, JDIMENSION(rows.batchRows));
    for (JDIMENSION r = 0; r < n; ++r) (*rows.next)(reinterpret_cast<Pixel*>(rows.batch[r]));
    for (JDIMENSION done = 0; done < n;) done += jpeg_write_scanlines(&s.cinfo, rows.batch + done, n - done);
  }
  jpeg_finish_compress(&s.cinfo);
  jpeg_destroy_compress(&s.cinfo);
  return 0;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::function<void(Pixel* row)>& nextRow) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<std::uint8_t> stream;
  stream.reserve(std::size_t(width) * height / 2 + 1024);
  // Two blocks of rows at the largest sampling: the encoder takes whole
  // blocks, and the batch stays in the cache.
  constexpr int kBatchRows = 2 * DCTSIZE;
  std::vector<Pixel> pixels(std::size_t(width) * kBatchRows + 1);
  std::vector<JSAMPROW> batch(kBatchRows);
  for (int r = 0; r < kBatchRows; ++r)
    batch[std::size_t(r)] = reinterpret_cast<JSAMPROW>(pixels.data() + std::size_t(r) * width);
  auto session = std::make_unique<Session>();
  session->stream = &stream;
  const int code =
      Compress(*session, width, height, {.next = &nextRow, .batch = batch.data(), .batchRows = kBatchRows});
  if (code != 0) throw JpegError(code);
  return stream;
}

std::vector<std::uint8_t> EncodeJpeg(const Picture& picture) {
  int y = 0;
  return EncodeJpeg(picture.Width(), picture.Height(), [&](Pixel* row) {
    std::memcpy(row, picture.Row(y++), std::size_t(picture.Width()) * sizeof(Pixel));
  });
}

}  // namespace vz
