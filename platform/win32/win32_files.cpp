// Saving a file on the real desktop without ever losing the old one: the
// bytes go to a new file in the target's folder, are flushed, and only then
// take the target's place in one step (ReplaceFileW keeps the old file's
// attributes; MoveFileExW when there is no old file). Any failure removes the
// new file. Paths are UTF-8 in the program and wide here, so any name the
// system allows works.
#include "platform/win32/win32_desktop.h"  // windows.h first

#include <shellapi.h>

#include <algorithm>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_window.h"

namespace vz {

namespace {

std::runtime_error CannotCreate(const std::string& path) {
  return std::runtime_error(CannotCreateFileText(win32::PathForDisplay(path)));
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  if (slash == 0 || (slash == 2 && path[1] == L':')) return path.substr(0, slash + 1);  // "\" or "C:\"
  return path.substr(0, slash);
}

// Whether the file can be opened as ReplaceFileW opens it: for writing and
// removing, sharing everything.
bool Replaceable(const std::wstring& path) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE | DELETE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

class AtomicFile : public OutputFile {
 public:
  AtomicFile(std::string path, std::wstring target, std::wstring temp, HANDLE file)
      : path_(std::move(path)), target_(std::move(target)), temp_(std::move(temp)), file_(file) {}
  ~AtomicFile() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    if (!committed_) DeleteFileW(temp_.c_str());
  }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  std::size_t Write(const void* data, std::size_t size) override {
    std::size_t done = 0;
    const auto* p = static_cast<const char*>(data);
    while (done < size) {
      DWORD chunk = DWORD(std::min<std::size_t>(size - done, 1u << 30)), written = 0;
      if (!WriteFile(file_, p + done, chunk, &written, nullptr) || written == 0) break;
      done += written;
    }
    return done;
  }

  void Commit() override {
    // On the disk first: a full disk can also show itself only here.
    const bool flushed = FlushFileBuffers(file_) != FALSE;
    const bool closed = CloseHandle(file_) != FALSE;
    file_ = INVALID_HANDLE_VALUE;
    if (!flushed || !closed) throw std::runtime_error(kWriteErrorText);
    const bool exists = GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
    // A target another program holds cannot be replaced. Asked first:
    // Wine's ReplaceFileW, failing on it, leaves a file of its own ("rf….tmp")
    // in the folder.
    if (exists && !Replaceable(target_)) throw CannotCreate(path_);
    const bool replaced = exists
                              ? ReplaceFileW(target_.c_str(), temp_.c_str(), nullptr,
                                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != FALSE
                              : MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
    if (!replaced) throw CannotCreate(path_);
    committed_ = true;
  }

 private:
  std::string path_;
  std::wstring target_, temp_;
  HANDLE file_;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<OutputFile> Win32Desktop::CreateOutputFile(const std::string& path) {
  const std::wstring target = win32::FromUtf8(path);
  // The target must take writing if it exists (not a folder, not locked, not
  // read-only); it is only opened to ask, so nothing of it changes here.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) throw CannotCreate(path);
    HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) throw CannotCreate(path);
    CloseHandle(probe);
  }
  // The new file, beside the target so that the last step is a rename.
  wchar_t temp[MAX_PATH] = {};
  if (!GetTempFileNameW(FolderOf(target).c_str(), L"viz", 0, temp)) throw CannotCreate(path);
  HANDLE file = CreateFileW(temp, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DeleteFileW(temp);
    throw CannotCreate(path);
  }
  return std::make_unique<AtomicFile>(path, target, temp, file);
}

void Win32Desktop::ShellOpen(NativeWindow& owner, const std::string& path) {
  HWND hwnd = form_ && &owner == static_cast<NativeWindow*>(form_) ? form_->Handle() : application_;
  ShellExecuteW(hwnd, L"Open", win32::FromUtf8(path).c_str(), nullptr, nullptr, SW_SHOW);
}

}  // namespace vz
