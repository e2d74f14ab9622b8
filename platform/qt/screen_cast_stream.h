// The frames of a screen cast: one PipeWire video stream, for a shot taken
// without the desktop's screenshot (GNOME's flashes the screen white and
// plays its shutter sound at every one). The stream idles between shots:
// the desktop renders no frame for it and the program copies none until a
// shot is asked for; then it runs until one frame of the screen as it is
// now has come. It runs on PipeWire's own thread; the frame reaches the
// user-interface thread as a copy (cast_frames.h).
#pragma once

#include <QImage>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/qt/cast_frames.h"

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;
struct spa_hook;
struct spa_pod;

namespace vz::qt {

class ScreenCastStream {
 public:
  // Connects to PipeWire node `node` through `remote`, a descriptor the
  // ScreenCast portal opened, taken over (closed here whatever happens).
  ScreenCastStream(int remote, std::uint32_t node);
  // Connects to node `node` of the session's own PipeWire (the tests' screen
  // recorder, which asks the desktop's own screen-cast service).
  explicit ScreenCastStream(std::uint32_t node);
  ~ScreenCastStream();
  ScreenCastStream(const ScreenCastStream&) = delete;
  ScreenCastStream& operator=(const ScreenCastStream&) = delete;

  // Whether the stream was made (PipeWire reached, the node asked for).
  bool Connected() const { return stream_ != nullptr; }
  // The stream has ended: its producer went away (the user stopped the
  // sharing, the monitor was unplugged, the desktop restarted) or it failed.
  bool Ended() const { return frames_.HasEnded(); }
  // A frame of the screen as it is now: the stream runs until a frame that
  // came after this call is in hand, at most `wait`, then idles again.
  // False when none came meanwhile or the stream ended.
  bool Shot(QImage& frame, std::chrono::milliseconds wait);
  // Runs from now on and copies every frame, a shot taking the next one
  // (the recorder's way, not the program's).
  void RunFreely();

 private:
  static void OnParamChanged(void* self, std::uint32_t id, const spa_pod* param);
  static void OnProcess(void* self);
  static void OnStateChanged(void* self, int old, int state, const char* error);
  void Connect(int remote, std::uint32_t node);
  void SetActive(bool active);

  pw_thread_loop* loop_ = nullptr;
  pw_context* context_ = nullptr;
  pw_core* core_ = nullptr;
  pw_stream* stream_ = nullptr;
  spa_hook* listener_ = nullptr;

  CastFrames frames_;
  CastFrame copy_;  // the shot's frame, taken over; its room takes a later one
  QImage picture_;  // handed out, its room reused too (fresh memory is dear)
  // Whether a shot waits for a frame: buffers that come otherwise (queued
  // before the stream idled) are handed back uncopied.
  std::atomic<bool> wanted_{false};
  bool freely_ = false;
};

}  // namespace vz::qt
