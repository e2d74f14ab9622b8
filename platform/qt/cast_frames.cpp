/*
 * Passes frames from the stream's thread to a reader through one slot, latest_, guarded by mutex_.
 * Formatted sets the expected size, Arrived checks a buffer against it and overwrites the slot,
 * and Latest swaps the pixels out. A width of 0 marks the slot empty, whatever its vector still
 * holds. Once Ended is called, Latest fails until Reset.
 */
#include "platform/qt/cast_frames.h"

#include <cstring>
#include <utility>

namespace vz::qt {

void CastFrames::Formatted(int width, int height) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // One bad side zeroes both, so Arrived need test only the width, and its h - 1 cannot wrap below
  // zero.
  formatWidth_ = width > 0 && height > 0 ? width : 0;
  formatHeight_ = width > 0 && height > 0 ? height : 0;
  // The frame in hand is of the old size: gone, not served as the new one.
  latest_.width = latest_.height = 0;
}

CastFrames::Taken CastFrames::Arrived(const CastBuffer& buffer) {
  Taken taken = Taken::Frame;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t w = std::size_t(formatWidth_), h = std::size_t(formatHeight_), row = w * 4;
    // The last row needs no padding: 100 by 50 pixels with a stride of 512 take 512 * 49 + 400 =
    // 25488 bytes. The checks below divide the mapped room by the stride first, so that this
    // product cannot overflow when it is compared with the chunk's size.
    const std::size_t stride = buffer.stride == 0 ? row : std::size_t(buffer.stride);
    if (w == 0) {
      taken = Taken::NoFormat;
    } else if (buffer.planes == 0) {
      taken = Taken::NoPlane;
    } else if (!buffer.data) {
      taken = Taken::Unmapped;
    } else if (buffer.corrupted) {
      taken = Taken::Corrupted;
    } else if (buffer.size == 0) {
      taken = Taken::Empty;
    } else if (buffer.stride < 0 || buffer.stride > std::int64_t(buffer.mapped) || stride < row ||
               buffer.offset > buffer.mapped ||
               buffer.mapped - buffer.offset < row || (h - 1) > (buffer.mapped - buffer.offset - row) / stride ||
               buffer.size < stride * (h - 1) + row) {
      // Rows bottom-up or overlapping, past the mapping's end, or more than
      // the chunk holds.
      taken = Taken::TooSmall;
    } else {
      latest_.pixels.resize(w * h);
      const auto* in = static_cast<const std::uint8_t*>(buffer.data) + buffer.offset;
      for (std::size_t y = 0; y < h; ++y) std::memcpy(&latest_.pixels[y * w], in + stride * y, row);
      latest_.width = int(w);
      latest_.height = int(h);
      ++count_;
    }
  }
  if (taken == Taken::Frame) arrived_.notify_all();
  return taken;
}

void CastFrames::Ended() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  arrived_.notify_all();
}

void CastFrames::Reset() {
  const std::lock_guard<std::mutex> lock(mutex_);
  formatWidth_ = formatHeight_ = 0;
  latest_.width = latest_.height = 0;
  // Counting restarts, so a count kept from the old stream must not be passed to Latest: with 7,
  // the first seven new frames would be passed over.
  count_ = 0;
  ended_ = false;
}

bool CastFrames::HasEnded() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return ended_;
}

std::uint64_t CastFrames::Count() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

bool CastFrames::Latest(CastFrame& frame, std::uint64_t after, std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The count alone is not enough: a format change empties the slot but leaves count_ as it was,
  // so the width must show that a frame is there.
  const auto fresh = [&] { return ended_ || (count_ > after && latest_.width > 0); };
  if (!arrived_.wait_for(lock, wait, fresh) || ended_) return false;
  // Handed over whole, not copied: the frame's old room takes the next one.
  std::swap(frame.pixels, latest_.pixels);
  frame.width = latest_.width;
  frame.height = latest_.height;
  latest_.width = latest_.height = 0;
  return true;
}

}  // namespace vz::qt
