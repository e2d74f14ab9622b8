// The latest whole frame of a screen cast. The stream's buffers arrive on
// PipeWire's own thread and are copied here; a shot on the user-interface
// thread takes the newest one over. Plain C++ (no PipeWire, no Qt), so
// that the copy can be fed made-up buffers and format changes in a test.
//
// What counts as a frame: a buffer with a first data plane that is mapped,
// not marked corrupted, not empty (a producer sends empty chunks when only
// the pointer moved), and large enough for a whole frame of the format
// agreed on last. Anything else leaves the frame in hand as it was. A new
// format drops the frame in hand: its size is the old format's, and a shot
// must never read one size's pixels with another's.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vz::qt {

// What a stream's buffer says of its first data plane.
struct CastBuffer {
  std::uint32_t planes = 0;       // how many data planes the buffer has
  const void* data = nullptr;     // the plane's mapping, or null when unmapped
  std::size_t mapped = 0;         // bytes mapped at `data`
  std::size_t offset = 0;         // where the chunk's bytes begin
  std::size_t size = 0;           // how many bytes the chunk holds
  std::int64_t stride = 0;        // bytes a row, 0 for rows packed tight
  bool corrupted = false;         // the producer marked the chunk corrupted
};

// A frame handed out: 32-bit pixels, rows packed tight.
struct CastFrame {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

class CastFrames {
 public:
  // Why a buffer was not taken as a frame (for the capture log).
  enum class Taken { Frame, NoFormat, NoPlane, Unmapped, Empty, Corrupted, TooSmall };

  // The stream's format was agreed on, or changed.
  void Formatted(int width, int height);
  // A buffer came: copied when it holds a whole frame of the format.
  Taken Arrived(const CastBuffer& buffer);
  // The stream has ended (failed, or the producer went away): no frame
  // will come, and a waiting shot gives up at once.
  void Ended();
  // Starts over for a new stream: no frame, not ended.
  void Reset();

  bool HasEnded() const;
  // How many frames have been taken so far (never goes back, Reset aside).
  std::uint64_t Count() const;
  // Waits at most `wait` until a frame later than the `after`th is in hand,
  // then hands it over into `frame`, whose room takes a later frame (so a
  // frame is served once, and nothing is allocated once both have grown).
  // False when none came meanwhile, or the stream ended first.
  bool Latest(CastFrame& frame, std::uint64_t after, std::chrono::milliseconds wait);

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  int formatWidth_ = 0, formatHeight_ = 0;  // the format agreed on last
  CastFrame latest_;                         // empty when none of this format came since the last one served
  std::uint64_t count_ = 0;
  bool ended_ = false;
};

}  // namespace vz::qt
