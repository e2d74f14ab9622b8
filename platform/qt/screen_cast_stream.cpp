/*
 * Takes frames from a PipeWire video stream and hands them out one at a time as a QImage.
 * PipeWire's own thread runs the callbacks: the agreed format and then the newest buffer go into
 * frames_, where Shot() waits for them on the caller's thread. The stream is connected idle;
 * Shot() starts it, waits for a new frame and idles it again, unless RunFreely() has left it
 * running. wanted_ tells the callbacks whether a frame is to be taken, and stream calls from
 * outside the thread need the loop's lock.
 */
#include "platform/qt/screen_cast_stream.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/buffer.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <unistd.h>

#include <cstring>

#include "platform/qt/capture_log.h"

namespace vz::qt {

namespace {

const pw_stream_events kEvents = [] {
  pw_stream_events events{};
  events.version = PW_VERSION_STREAM_EVENTS;
  return events;
}();

// How many buffers the stream asks for: one being filled while another is
// read, and one to spare.
constexpr int kCastBuffers = 3;

// The formats asked for: 32-bit pixels whose bytes lie as a picture's do
// (blue, green, red, then an unused byte or alpha), at any size and rate.
const spa_pod* FormatParams(spa_pod_builder& b) {
  spa_rectangle size{1280, 800}, least{1, 1}, most{16384, 16384};
  spa_fraction rate{30, 1}, slowest{0, 1}, fastest{1000, 1};
  // In the enum choice the first format is the default and the rest are the alternatives, so BGRx
  // stands twice and the count is 3 for two formats.
  return static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
      SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
      SPA_POD_CHOICE_ENUM_Id(3, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA),
      SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &least, &most), SPA_FORMAT_VIDEO_framerate,
      SPA_POD_CHOICE_RANGE_Fraction(&rate, &slowest, &fastest)));
}

const char* TakenText(CastFrames::Taken taken) {
  switch (taken) {
    case CastFrames::Taken::Frame: return "a frame";
    case CastFrames::Taken::NoFormat: return "no format agreed on yet";
    case CastFrames::Taken::NoPlane: return "no data plane";
    case CastFrames::Taken::Unmapped: return "a plane not mapped";
    case CastFrames::Taken::Empty: return "an empty chunk";
    case CastFrames::Taken::Corrupted: return "a chunk marked corrupted";
    case CastFrames::Taken::TooSmall: return "a chunk too small for the format";
  }
  return "?";
}

}  // namespace

ScreenCastStream::ScreenCastStream(int remote, std::uint32_t node) {
  // A negative descriptor must stop here, because Connect() takes it to mean the PipeWire reached
  // without a portal.
  if (remote < 0) {
    qCDebug(CaptureLog) << "screen cast: no descriptor for PipeWire";
    return;
  }
  Connect(remote, node);
}

ScreenCastStream::ScreenCastStream(std::uint32_t node) { Connect(-1, node); }

// Takes over `remote`: it is closed here if the thread does not start, and otherwise handed to
// PipeWire. A step that fails leaves what was already made to the destructor.
void ScreenCastStream::Connect(int remote, std::uint32_t node) {
  pw_init(nullptr, nullptr);
  loop_ = pw_thread_loop_new("vizzel-screen-cast", nullptr);
  if (loop_) context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
  if (!context_ || pw_thread_loop_start(loop_) < 0) {
    qCDebug(CaptureLog) << "screen cast: PipeWire's thread did not start";
    if (remote >= 0) close(remote);
    return;
  }
  // The loop's thread is already running, so the lock keeps callbacks out until the stream is
  // wholly set up.
  pw_thread_loop_lock(loop_);
  // (pw_context_connect_fd takes the descriptor, even when it fails.)
  core_ = remote >= 0 ? pw_context_connect_fd(context_, remote, nullptr, 0) : pw_context_connect(context_, nullptr, 0);
  if (!core_) qCDebug(CaptureLog) << "screen cast: PipeWire not reached through the portal:" << strerror(errno);
  if (core_) {
    stream_ = pw_stream_new(core_, "vizzel",
                            pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                              PW_KEY_MEDIA_ROLE, "Screen", nullptr));
  }
  if (stream_) {
    listener_ = new spa_hook{};
    pw_stream_events events = kEvents;
    events.param_changed = OnParamChanged;
    events.process = OnProcess;
    events.add_buffer = [](void*, pw_buffer*) { qCDebug(CaptureLog) << "screen cast: a buffer added"; };
    events.state_changed = [](void* self, pw_stream_state old, pw_stream_state state, const char* error) {
      OnStateChanged(self, int(old), int(state), error);
    };
    // PipeWire keeps the pointer to this table, so it must outlive the call. One table serves all
    // streams because the object itself travels as `this`.
    static const pw_stream_events kListening = events;
    pw_stream_add_listener(stream_, listener_, &kListening, this);
    std::uint8_t buffer[1024];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
    const spa_pod* params[] = {FormatParams(b)};
    // Idle from the start: the first shot lets it run.
    const int connected = pw_stream_connect(
        stream_, PW_DIRECTION_INPUT, node,
        pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_INACTIVE), params, 1);
    // Clearing stream_ makes Shot() and RunFreely() give up at once and keeps the destructor from
    // destroying it again.
    if (connected < 0) {
      qCDebug(CaptureLog) << "screen cast: the stream did not connect to node" << node << ":" << strerror(-connected);
      pw_stream_destroy(stream_);
      stream_ = nullptr;
    }
  }
  pw_thread_loop_unlock(loop_);
}

// The thread stops first, without the lock held, so no callback runs on it while things are taken
// down. The listener is linked into the stream and is freed after it; then core, context and loop
// go, each after what was built on it.
ScreenCastStream::~ScreenCastStream() {
  if (loop_) pw_thread_loop_stop(loop_);
  if (stream_) pw_stream_destroy(stream_);
  delete listener_;
  if (core_) pw_core_disconnect(core_);
  if (context_) pw_context_destroy(context_);
  if (loop_) pw_thread_loop_destroy(loop_);
}

void ScreenCastStream::OnParamChanged(void* self, std::uint32_t id, const spa_pod* param) {
  auto* cast = static_cast<ScreenCastStream*>(self);
  // A null param means the format was cleared, which brings no size to pass on.
  if (!param || id != SPA_PARAM_Format) return;
  spa_video_info_raw info{};
  if (spa_format_video_raw_parse(param, &info) < 0) return;
  qCDebug(CaptureLog) << "screen cast: format" << info.size.width << "x" << info.size.height;
  cast->frames_.Formatted(int(info.size.width), int(info.size.height));
  // Frames in memory this program can read, not on the graphics card; and
  // few of them. A shot needs one frame and the stream idles between shots,
  // while each buffer is a whole screen of the desktop's memory, mapped
  // here too, and filled in turn: GNOME offers up to 16 (64 MB at 1280 x
  // 800, half a gigabyte at 4K), all of them in use after a few minutes of
  // refreshes.
  std::uint8_t buffer[256];
  spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
  // Three buffers are preferred and two accepted. The memory kinds are bits in a mask, so either
  // will do.
  const spa_pod* params[] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
      SPA_POD_CHOICE_RANGE_Int(kCastBuffers, 2, kCastBuffers), SPA_PARAM_BUFFERS_dataType,
      SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))))};
  pw_stream_update_params(cast->stream_, params, 1);
}

void ScreenCastStream::OnProcess(void* self) {
  auto* cast = static_cast<ScreenCastStream*>(self);
  // Only the newest buffer matters; older ones go back at once.
  pw_buffer* newest = nullptr;
  while (pw_buffer* buffer = pw_stream_dequeue_buffer(cast->stream_)) {
    if (newest) pw_stream_queue_buffer(cast->stream_, newest);
    newest = buffer;
  }
  if (!newest) return;
  // With no shot waiting, the buffer goes back unread, which spares copying a whole screen.
  if (cast->wanted_.load()) {
    const spa_buffer& b = *newest->buffer;
    CastBuffer plane;
    plane.planes = b.n_datas;
    if (b.n_datas > 0) {
      const spa_data& data = b.datas[0];
      plane.data = data.data;
      plane.mapped = data.maxsize;
      if (data.chunk) {
        plane.offset = data.chunk->offset;
        plane.size = data.chunk->size;
        plane.stride = data.chunk->stride;
        plane.corrupted = (data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) != 0;
      }
    }
    const CastFrames::Taken taken = cast->frames_.Arrived(plane);
    if (taken != CastFrames::Taken::Frame) qCDebug(CaptureLog) << "screen cast: buffer passed over:" << TakenText(taken);
  }
  // Each buffer taken out goes back exactly once: of A, B and C waiting, the loop returns A and B,
  // and C is returned here. This must follow Arrived(), as PipeWire may refill the memory once it
  // is queued.
  pw_stream_queue_buffer(cast->stream_, newest);
}

void ScreenCastStream::OnStateChanged(void* self, int, int state, const char* error) {
  auto* cast = static_cast<ScreenCastStream*>(self);
  qCDebug(CaptureLog) << "screen cast: stream" << pw_stream_state_as_string(pw_stream_state(state))
                      << (error ? error : "");
  // A paused stream is not an end, since Shot() pauses it after each frame.
  if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) cast->frames_.Ended();
}

// The lock is held only for the switch. Held through the wait in Shot(), it would keep OnProcess()
// from delivering the frame. Callers check stream_ first.
void ScreenCastStream::SetActive(bool active) {
  pw_thread_loop_lock(loop_);
  pw_stream_set_active(stream_, active);
  pw_thread_loop_unlock(loop_);
}

void ScreenCastStream::RunFreely() {
  if (!stream_) return;
  freely_ = wanted_ = true;
  SetActive(true);
}

bool ScreenCastStream::Shot(QImage& frame, std::chrono::milliseconds wait) {
  if (!stream_ || frames_.HasEnded()) return false;
  // Read before the stream starts, so a frame that arrives before Latest() begins to wait still
  // counts as new.
  const std::uint64_t before = frames_.Count();
  if (!freely_) {
    // Set before the stream runs, or the first buffer could arrive while wanted_ is still false
    // and be passed over.
    wanted_ = true;
    SetActive(true);
  }
  const bool came = frames_.Latest(copy_, before, wait);
  // Idles the stream whether or not a frame came, so a shot that timed out does not leave it
  // running.
  if (!freely_) {
    wanted_ = false;
    SetActive(false);
  }
  if (!came) {
    qCDebug(CaptureLog) << "screen cast:" << (frames_.HasEnded() ? "the stream has ended" : "no frame came within")
                        << wait.count() << "ms";
    return false;
  }
  // The picture is made anew only when the frame's size changes. If a caller still holds the last
  // one, scanLine() gives picture_ its own pixels first, so that earlier frame stays as it was. At
  // a width of 1280, row 2 starts at pixel 2560 of the copy and takes 5120 bytes.
  if (picture_.width() != copy_.width || picture_.height() != copy_.height)
    picture_ = QImage(copy_.width, copy_.height, QImage::Format_RGB32);
  if (picture_.isNull()) return false;
  for (int y = 0; y < copy_.height; ++y)
    std::memcpy(picture_.scanLine(y), &copy_.pixels[std::size_t(y) * std::size_t(copy_.width)],
                std::size_t(copy_.width) * 4);
  frame = picture_;  // (shared until the next shot writes it again)
  return true;
}

}  // namespace vz::qt
