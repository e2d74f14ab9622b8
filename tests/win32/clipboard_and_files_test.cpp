// The clipboard and files on the real desktop (Wine).
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <string>

#include "error_box_reader.h"
#include "export/snapshot.h"
#include "platform/errors.h"
#include "platform/win32/text.h"
#include "real_lens.h"

namespace vz {
namespace {

using RealExport = test::RealLens;

// The clipboard's bitmap, read back as 32-bit pixels.
Picture ClipboardPicture() {
  Picture out;
  if (!OpenClipboard(nullptr)) return out;
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  BITMAP info{};
  if (bitmap && GetObjectA(bitmap, sizeof info, &info)) {
    out = Picture(info.bmWidth, info.bmHeight);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    win32::ScopedGetDC screen(nullptr);
    GetDIBits(screen, bitmap, 0, UINT(info.bmHeight), out.Row(0), &bi, DIB_RGB_COLORS);
    for (int y = 0; y < out.Height(); ++y)
      for (int x = 0; x < out.Width(); ++x) out.Set(x, y, out.At(x, y) & 0xFFFFFF);
  }
  CloseClipboard();
  return out;
}

TEST_F(RealExport, ACopyTheSystemCannotMakeIsReportedAndTheClipboardKept) {
  ASSERT_TRUE(desktop.CopyToClipboard(Picture(3, 2)));
  // Taller than any bitmap the system makes (more than 2^27 rows).
  const Picture tooTall(1, (1 << 27) + 1);
  try {
    desktop.CopyToClipboard(tooTall);
    ADD_FAILURE() << "no failure reported";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), kOutOfResourcesText);
  }
  const Picture kept = ClipboardPicture();
  EXPECT_EQ(kept.Width(), 3);
  EXPECT_EQ(kept.Height(), 2);
}

TEST_F(RealExport, CopyPlacesOneBitmapOfTheSelection) {
  form->EnterLensMode();
  form->ChooseYellowFilm();
  const Picture expected = BuildSnapshot(form->SelectionInputs());
  form->CopySelection();
  EXPECT_FALSE(IsWindowVisible(Hwnd()));  // hidden after the copy
  const Picture copied = ClipboardPicture();
  ASSERT_EQ(copied.Width(), 292);
  ASSERT_EQ(copied.Height(), 173);
  for (Point p : {Point{0, 0}, Point{20, 20}, Point{291, 172}})
    EXPECT_EQ(copied.At(p.x, p.y), expected.At(p.x, p.y));
}

// Start-up renders with the re-seat, not a move, so the view origin is still
// the shot's top-left corner: a copy right after OK takes the shot from there.
TEST_F(RealExport, ACopyRightAfterOkTakesTheShotFromItsOrigin) {
  EXPECT_EQ(State().viewLeft, 0);
  EXPECT_EQ(State().viewTop, 0);
  form->EnterLensMode();
  form->CopySelection();
  const Picture copied = ClipboardPicture();
  ASSERT_EQ(copied.Width(), 292);
  // (The notification area window of Wine covers the corner above (170, 50).)
  for (Point p : {Point{0, 60}, Point{200, 100}, Point{291, 172}})
    EXPECT_EQ(copied.At(p.x, p.y), test::BackdropPixel(p.x, p.y)) << p.x << "," << p.y;
}

// The clipboard holder program, holding the clipboard from construction for
// `milliseconds`.
class ClipboardHolder {
 public:
  explicit ClipboardHolder(int milliseconds) {
    held_ = CreateEventA(nullptr, TRUE, FALSE, "VizzelClipboardHeld");
    ResetEvent(held_);
    std::string command =
        std::string("\"") + std::getenv("CLIPBOARD_HOLDER") + "\" " + std::to_string(milliseconds);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process_)) {
      CloseHandle(process_.hThread);
      WaitForSingleObject(held_, 20000);
    }
  }
  ~ClipboardHolder() {
    if (process_.hProcess) {
      WaitForSingleObject(process_.hProcess, 20000);
      CloseHandle(process_.hProcess);
    }
    CloseHandle(held_);
  }
  ClipboardHolder(const ClipboardHolder&) = delete;
  ClipboardHolder& operator=(const ClipboardHolder&) = delete;

 private:
  HANDLE held_;
  PROCESS_INFORMATION process_{};
};

TEST_F(RealExport, ABusyClipboardIsTriedAgainThenReportedAndTheLensStays) {
  form->EnterLensMode();
  {
    ClipboardHolder holder(3000);
    test::ErrorBoxReader::Start();
    application.Dispatch([&] { form->CopySelection(); });
    EXPECT_EQ(test::ErrorBoxReader::text, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞを開けません.");
    EXPECT_EQ(test::ErrorBoxReader::caption, "Vizzel");
    EXPECT_TRUE(IsWindowVisible(Hwnd()));
  }
  {
    ClipboardHolder holder(150);  // let go within the half second of tries
    form->CopySelection();
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    EXPECT_EQ(ClipboardPicture().Width(), 292);
  }
}

// The names in a folder, without "." and "..".
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return names;
}

std::uint64_t SizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return ~std::uint64_t(0);
  return (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void WriteWhole(const std::wstring& path, const std::vector<char>& bytes) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(f);
}

std::vector<char> ReadWhole(const std::wstring& path) {
  std::vector<char> bytes(std::size_t(SizeOf(path) == ~std::uint64_t(0) ? 0 : SizeOf(path)));
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(f, bytes.data(), DWORD(bytes.size()), &read, nullptr);
  CloseHandle(f);
  return bytes;
}

// Saves as the program does: everything written, then committed; false (with
// nothing committed) when a write falls short.
bool Save(Win32Desktop& desktop, const std::string& path, const std::vector<char>& bytes) {
  auto file = desktop.CreateOutputFile(path);
  if (file->Write(bytes.data(), bytes.size()) != bytes.size()) return false;
  file->Commit();
  return true;
}

TEST_F(RealExport, SavesReplaceWholeAndLeaveNothingElse) {
  wchar_t tempFolder[MAX_PATH];
  GetTempPathW(MAX_PATH, tempFolder);
  const std::wstring folder = std::wstring(tempFolder) + L"vizzel_saves";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::string folderUtf8 = win32::ToUtf8(folder);
  // A name outside code page 932 saves under exactly that name.
  const std::string path = folderUtf8 + "\\caf\xC3\xA9_\xED\x95\x9C\xEA\xB8\x80.bmp";  // café_한글.bmp
  const std::wstring wide = win32::FromUtf8(path);
  ASSERT_TRUE(Save(desktop, path, std::vector<char>(100, 'a')));
  ASSERT_TRUE(Save(desktop, path, std::vector<char>(6, 'b')));
  EXPECT_EQ(ReadWhole(wide), std::vector<char>(6, 'b'));
  {
    auto unfinished = desktop.CreateOutputFile(path);
    unfinished->Write("cccc", 4);
  }  // dropped without commit
  EXPECT_EQ(ReadWhole(wide), std::vector<char>(6, 'b'));
  EXPECT_EQ(FilesIn(folder), std::vector<std::wstring>{wide.substr(folder.size() + 1)});
  DeleteFileW(wide.c_str());
  RemoveDirectoryW(folder.c_str());
  try {
    desktop.CreateOutputFile(folderUtf8 + "\\no such folder\\x.bmp");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "ﾌｧｲﾙ " + win32::Narrow(folder, 932) + "\\no such folder\\x.bmp を作成できません");
  }
}

// A small full drive (a 64 KiB tmpfs mapped as a drive letter by the test
// script): a save over an existing file falls short and leaves that file as it
// was and nothing else, with any free space from none to a little.
TEST_F(RealExport, OnAFullDriveTheOldFileStays) {
  const char* drive = std::getenv("FULL_DRIVE");
  if (!drive) GTEST_SKIP() << "no FULL_DRIVE mapped";
  const std::wstring root = win32::FromUtf8(drive) + L"\\";
  for (const std::wstring& name : FilesIn(root)) DeleteFileW((root + name).c_str());
  const std::wstring old = root + L"old.bmp", filler = root + L"filler";
  const std::vector<char> oldBytes(10000, 'o');
  WriteWhole(old, oldBytes);
  // Fill the drive, then give back some room.
  HANDLE f = CreateFileW(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  const std::vector<char> block(1024, 'f');
  DWORD written = 1;
  while (written > 0 && WriteFile(f, block.data(), DWORD(block.size()), &written, nullptr)) {
  }
  const std::uint64_t full = SizeOf(filler);
  for (std::uint64_t room : {std::uint64_t(0), std::uint64_t(8192), std::uint64_t(30000)}) {
    SetFilePointer(f, LONG(full - std::min(full, room)), nullptr, FILE_BEGIN);
    SetEndOfFile(f);
    FlushFileBuffers(f);
    const std::vector<char> picture(200000, 'p');  // more than fits
    bool saved = true;
    try {
      saved = Save(desktop, win32::ToUtf8(old), picture);
    } catch (const std::exception&) {
      saved = false;  // the new file could not even be made
    }
    EXPECT_FALSE(saved) << room;
    EXPECT_EQ(ReadWhole(old), oldBytes) << room;
    std::vector<std::wstring> left = FilesIn(root);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::wstring>{L"filler", L"old.bmp"})) << room;
  }
  CloseHandle(f);
  DeleteFileW(filler.c_str());
  DeleteFileW(old.c_str());
}

}  // namespace
}  // namespace vz
