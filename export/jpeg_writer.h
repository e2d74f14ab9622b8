// JPEG files: baseline JFIF, quality 90, encoded in memory with libjpeg.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace vz {

// libjpeg reported an error; `code` is its message number.
class JpegError : public std::runtime_error {
 public:
  explicit JpegError(int code) : std::runtime_error("JPEG ｴﾗｰ #" + std::to_string(code)), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// The whole stream: libjpeg's defaults for an RGB source, quality 90 with
// baseline tables forced, rows handed over top row first.
std::vector<std::uint8_t> EncodeJpeg(const Picture& picture);

// The same stream from rows made as the encoder needs them: `nextRow` writes
// the next row's `width` pixels, top row first, into the row it is given (a
// few rows of a small buffer reused, so they are still in the cache when the
// encoder reads them; the row written last keeps its pixels until the next
// is asked for).
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::function<void(Pixel* row)>& nextRow);

}  // namespace vz
