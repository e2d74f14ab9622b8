// The clipboard and files on the real desktop (Wine).
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "real_lens.h"

namespace vz {
namespace {

using RealExport = test::RealLens;

TEST_F(RealExport, CopyPlacesOneBitmapOfTheSelection) {
  form->Button1Click();
  form->N16Click();
  const Picture expected = form->BuildSnapshot();
  form->N10Click();
  EXPECT_FALSE(IsWindowVisible(Hwnd()));  // hidden after the copy
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(CountClipboardFormats() >= 1, true);
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 292);
  EXPECT_EQ(info.bmHeight, 173);
  // Read the pixels back.
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 292, -173, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<Pixel> pixels(292 * 173);
  win32::ScopedGetDC screen(nullptr);
  GetDIBits(screen, bitmap, 0, 173, pixels.data(), &bi, DIB_RGB_COLORS);
  CloseClipboard();
  for (Point p : {Point{0, 0}, Point{20, 20}, Point{291, 172}}) {
    EXPECT_EQ(pixels[std::size_t(p.y) * 292 + p.x] & 0xFFFFFF, expected.At(p.x, p.y));
  }
}

TEST_F(RealExport, FilesAreReplacedAndUncreatableOnesReported) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  const std::string path = std::string(folder) + "vizzel_test.bmp";
  for (const char* content : {"first version, longer", "second"}) {
    auto file = desktop.CreateOutputFile(path);
    EXPECT_EQ(file->Write(content, std::strlen(content)), std::strlen(content));
  }
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 6u);
  DeleteFileA(path.c_str());
  try {
    desktop.CreateOutputFile(std::string(folder) + "no such folder\\x.bmp");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "ﾌｧｲﾙ " + std::string(folder) + "no such folder\\x.bmp を作成できません");
  }
}

}  // namespace
}  // namespace vz
