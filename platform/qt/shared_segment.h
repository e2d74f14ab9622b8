// A block of memory shared with the X server (MIT-SHM): both this program
// and the server read and write it, so pixels pass without the connection.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>

namespace vz::qt {

class SharedSegment {
 public:
  SharedSegment() = default;
  ~SharedSegment() { Detach(); }
  SharedSegment(const SharedSegment&) = delete;
  SharedSegment& operator=(const SharedSegment&) = delete;

  // Made and attached on both sides; false (and empty) where the server
  // offers no shared memory or the system gives none. The block is gone with
  // the last detach, whatever happens to the program: a file in memory
  // handed to the server where it takes one (MIT-SHM 1.2), else a System V
  // segment marked for removal once both sides have it.
  bool Attach(xcb_connection_t* c, std::size_t bytes);
  void Detach();

  void* Memory() const { return memory_; }
  std::size_t Bytes() const { return bytes_; }
  xcb_connection_t* Connection() const { return connection_; }
  std::uint32_t Id() const { return id_; }  // the server's name for it

 private:
  enum class Mapping { File, SystemSegment };
  bool AttachFile(xcb_connection_t* c, std::size_t bytes);
  bool AttachSystemSegment(xcb_connection_t* c, std::size_t bytes);
  void Keep(xcb_connection_t* c, std::uint32_t segment, void* memory, std::size_t bytes, Mapping mapping);
  Mapping mapping_ = Mapping::File;
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t id_ = 0;
  void* memory_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace vz::qt
