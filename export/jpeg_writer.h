// JPEG files: baseline JFIF, quality 90, encoded in memory with libjpeg.
#pragma once

#include <cstdint>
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

}  // namespace vz
