#include "platform/qt/shared_segment.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/shm.h>

#include "platform/qt/x11.h"

namespace vz::qt {

namespace {

// Whether the server takes a segment as a file descriptor (MIT-SHM 1.2).
bool TakesDescriptors(xcb_connection_t* c) {
  x11::Reply<xcb_shm_query_version_reply_t> version(
      xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
  return version &&
         (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2));
}

}  // namespace

bool SharedSegment::Attach(xcb_connection_t* c, std::size_t bytes) {
  Detach();
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (!shm || !shm->present || bytes == 0) return false;
  if (TakesDescriptors(c) && AttachFile(c, bytes)) return true;
  return AttachSystemSegment(c, bytes);
}

bool SharedSegment::AttachFile(xcb_connection_t* c, std::size_t bytes) {
  // A file in memory with no name: it is gone once this program and the
  // server have let go of it, however the program ends.
  const int fd = memfd_create("vizzel-shared", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* memory = ftruncate(fd, off_t(bytes)) == 0
                     ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                     : MAP_FAILED;
  if (memory == MAP_FAILED) {
    close(fd);
    return false;
  }
  madvise(memory, bytes, MADV_HUGEPAGE);
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  // The descriptor goes to the server, which keeps its own; xcb closes ours.
  x11::Reply<xcb_generic_error_t> refused(xcb_request_check(c, xcb_shm_attach_fd_checked(c, segment, fd, 0)));
  if (refused) {
    munmap(memory, bytes);
    return false;
  }
  Keep(c, segment, memory, bytes, Mapping::File);
  return true;
}

bool SharedSegment::AttachSystemSegment(xcb_connection_t* c, std::size_t bytes) {
  // A server too old for descriptors: a System V segment, removed as soon
  // as both sides have attached it (it lives until both let go).
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* memory = shmat(id, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  // Large pages where the system gives them to shared memory (fewer faults
  // for a screen-sized buffer); a hint only.
  madvise(memory, bytes, MADV_HUGEPAGE);
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  x11::Reply<xcb_generic_error_t> refused(
      xcb_request_check(c, xcb_shm_attach_checked(c, segment, std::uint32_t(id), 0)));
  shmctl(id, IPC_RMID, nullptr);
  if (refused) {
    shmdt(memory);
    return false;
  }
  Keep(c, segment, memory, bytes, Mapping::SystemSegment);
  return true;
}

void SharedSegment::Keep(xcb_connection_t* c, std::uint32_t segment, void* memory, std::size_t bytes,
                         Mapping mapping) {
  connection_ = c;
  id_ = segment;
  memory_ = memory;
  bytes_ = bytes;
  mapping_ = mapping;
}

void SharedSegment::Detach() {
  if (!memory_) return;
  // The server's side only while Qt's connection is the one it was made on
  // (a connection that has gone took the server's side with it).
  if (connection_ == x11::Connection()) xcb_shm_detach(connection_, id_);
  if (mapping_ == Mapping::File)
    munmap(memory_, bytes_);
  else
    shmdt(memory_);
  connection_ = nullptr;
  id_ = 0;
  memory_ = nullptr;
  bytes_ = 0;
}

}  // namespace vz::qt
