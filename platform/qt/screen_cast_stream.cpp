#include "platform/qt/screen_cast_stream.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace vz::qt {

namespace {

const pw_stream_events kEvents = [] {
  pw_stream_events events{};
  events.version = PW_VERSION_STREAM_EVENTS;
  return events;
}();

// The formats asked for: 32-bit pixels whose bytes lie as a picture's do
// (blue, green, red, then an unused byte or alpha), at any size and rate.
const spa_pod* FormatParams(spa_pod_builder& b) {
  spa_rectangle size{1280, 800}, least{1, 1}, most{16384, 16384};
  spa_fraction rate{30, 1}, slowest{0, 1}, fastest{1000, 1};
  return static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
      SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
      SPA_POD_CHOICE_ENUM_Id(3, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA),
      SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &least, &most), SPA_FORMAT_VIDEO_framerate,
      SPA_POD_CHOICE_RANGE_Fraction(&rate, &slowest, &fastest)));
}

}  // namespace

ScreenCastStream::ScreenCastStream(int remote, std::uint32_t node) {
  pw_init(nullptr, nullptr);
  loop_ = pw_thread_loop_new("vizzel-screen-cast", nullptr);
  if (!loop_) {
    if (remote >= 0) close(remote);
    return;
  }
  context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
  if (!context_ || pw_thread_loop_start(loop_) < 0) {
    if (remote >= 0) close(remote);
    return;
  }
  pw_thread_loop_lock(loop_);
  core_ = remote >= 0 ? pw_context_connect_fd(context_, remote, nullptr, 0) : pw_context_connect(context_, nullptr, 0);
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
    events.state_changed = [](void* self, pw_stream_state old, pw_stream_state state, const char* error) {
      OnStateChanged(self, int(old), int(state), error);
    };
    static const pw_stream_events kListening = events;
    pw_stream_add_listener(stream_, listener_, &kListening, this);
    std::uint8_t buffer[1024];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
    const spa_pod* params[] = {FormatParams(b)};
    if (pw_stream_connect(stream_, PW_DIRECTION_INPUT, node,
                          pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), params,
                          1) < 0) {
      pw_stream_destroy(stream_);
      stream_ = nullptr;
    }
  }
  pw_thread_loop_unlock(loop_);
}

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
  if (!param || id != SPA_PARAM_Format) return;
  spa_video_info_raw info{};
  if (spa_format_video_raw_parse(param, &info) < 0) return;
  {
    const std::lock_guard<std::mutex> lock(cast->mutex_);
    cast->width_ = int(info.size.width);
    cast->height_ = int(info.size.height);
  }
  // Frames in memory this program can read, not on the graphics card.
  std::uint8_t buffer[256];
  spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
  const spa_pod* params[] = {static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
      SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))))};
  pw_stream_update_params(cast->stream_, params, 1);
}

void ScreenCastStream::OnProcess(void* self) {
  auto* cast = static_cast<ScreenCastStream*>(self);
  pw_buffer* buffer = pw_stream_dequeue_buffer(cast->stream_);
  if (!buffer) return;
  const spa_data& data = buffer->buffer->datas[0];
  {
    const std::lock_guard<std::mutex> lock(cast->mutex_);
    const int w = cast->width_, h = cast->height_;
    const std::size_t stride = data.chunk && data.chunk->stride > 0 ? std::size_t(data.chunk->stride) : std::size_t(w) * 4;
    const std::size_t offset = data.chunk ? data.chunk->offset : 0;
    if (data.data && w > 0 && h > 0 && data.maxsize >= offset + stride * std::size_t(h - 1) + std::size_t(w) * 4) {
      cast->pixels_.resize(std::size_t(w) * std::size_t(h));
      const auto* in = static_cast<const std::uint8_t*>(data.data) + offset;
      for (int y = 0; y < h; ++y) std::memcpy(&cast->pixels_[std::size_t(y) * w], in + stride * y, std::size_t(w) * 4);
      ++cast->frames_;
    }
  }
  pw_stream_queue_buffer(cast->stream_, buffer);
  cast->arrived_.notify_all();
}

void ScreenCastStream::OnStateChanged(void* self, int, int state, const char*) {
  auto* cast = static_cast<ScreenCastStream*>(self);
  if (state != PW_STREAM_STATE_ERROR && state != PW_STREAM_STATE_UNCONNECTED) return;
  {
    const std::lock_guard<std::mutex> lock(cast->mutex_);
    cast->failed_ = true;
  }
  cast->arrived_.notify_all();
}

std::uint64_t ScreenCastStream::Frames() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return frames_;
}

bool ScreenCastStream::Frame(QImage& frame, std::uint64_t after, std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!arrived_.wait_for(lock, wait, [&] { return frames_ > after || failed_; }) || failed_ || frames_ <= after)
    return false;
  frame = QImage(width_, height_, QImage::Format_RGB32);
  if (frame.isNull()) return false;
  for (int y = 0; y < height_; ++y)
    std::memcpy(frame.scanLine(y), &pixels_[std::size_t(y) * width_], std::size_t(width_) * 4);
  return true;
}

}  // namespace vz::qt
