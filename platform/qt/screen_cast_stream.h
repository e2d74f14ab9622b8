// The frames of a screen cast: one PipeWire video stream whose latest frame
// is kept, for a shot taken without the desktop's screenshot (GNOME's flashes
// the screen white and plays its shutter sound at every one). The stream
// runs on PipeWire's own thread; the frames reach the user-interface thread
// as copies.
#pragma once

#include <QImage>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;
struct spa_hook;
struct spa_pod;

namespace vz::qt {

class ScreenCastStream {
 public:
  // Connects to PipeWire node `node` through `remote` (a descriptor the
  // ScreenCast portal opened, taken over), or through the session's own
  // PipeWire when `remote` is -1.
  ScreenCastStream(int remote, std::uint32_t node);
  ~ScreenCastStream();
  ScreenCastStream(const ScreenCastStream&) = delete;
  ScreenCastStream& operator=(const ScreenCastStream&) = delete;

  // Whether the stream was made (PipeWire reached, the node asked for).
  bool Connected() const { return stream_ != nullptr; }
  // How many frames have come so far.
  std::uint64_t Frames() const;
  // A copy of the latest frame once more than `after` frames have come,
  // waiting at most `wait`: false when none came meanwhile or the stream
  // has failed (the cast ended).
  bool Frame(QImage& frame, std::uint64_t after, std::chrono::milliseconds wait);

 private:
  static void OnParamChanged(void* self, std::uint32_t id, const spa_pod* param);
  static void OnProcess(void* self);
  static void OnStateChanged(void* self, int old, int state, const char* error);

  pw_thread_loop* loop_ = nullptr;
  pw_context* context_ = nullptr;
  pw_core* core_ = nullptr;
  pw_stream* stream_ = nullptr;
  spa_hook* listener_ = nullptr;

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  int width_ = 0, height_ = 0;  // of the format agreed on
  std::vector<std::uint32_t> pixels_;  // the latest frame, 0x..RRGGBB rows
  std::uint64_t frames_ = 0;
  bool failed_ = false;
};

}  // namespace vz::qt
