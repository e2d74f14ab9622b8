#include "platform/qt/shared_segment.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include "platform/qt/x11.h"

namespace vz::qt {

bool SharedSegment::Attach(xcb_connection_t* c, std::size_t bytes) {
  Detach();
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (!shm || !shm->present || bytes == 0) return false;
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
  connection_ = c;
  id_ = segment;
  memory_ = memory;
  bytes_ = bytes;
  return true;
}

void SharedSegment::Detach() {
  if (!memory_) return;
  // The server's side only while Qt's connection is the one it was made on
  // (a connection that has gone took the server's side with it).
  if (connection_ == x11::Connection()) xcb_shm_detach(connection_, id_);
  shmdt(memory_);
  connection_ = nullptr;
  id_ = 0;
  memory_ = nullptr;
  bytes_ = 0;
}

}  // namespace vz::qt
