// The clipboard and files on the real desktop (Wine).
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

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

TEST_F(RealExport, CopyPlacesOneBitmapOfTheSelection) {
  form->Button1Click();
  form->N16Click();
  const Picture expected = form->BuildSnapshot();
  form->N10Click();
  EXPECT_FALSE(IsWindowVisible(Hwnd()));  // hidden after the copy
  const Picture copied = ClipboardPicture();
  ASSERT_EQ(copied.Width(), 292);
  ASSERT_EQ(copied.Height(), 173);
  for (Point p : {Point{0, 0}, Point{20, 20}, Point{291, 172}}) EXPECT_EQ(copied.At(p.x, p.y), expected.At(p.x, p.y));
}

// Start-up renders with the re-seat, not a move, so the view origin is still
// the shot's top-left corner: a copy right after OK takes the shot from there.
TEST_F(RealExport, ACopyRightAfterOkTakesTheShotFromItsOrigin) {
  EXPECT_EQ(LensState.ViewLeft, 0);
  EXPECT_EQ(LensState.ViewTop, 0);
  form->Button1Click();
  form->N10Click();
  const Picture copied = ClipboardPicture();
  ASSERT_EQ(copied.Width(), 292);
  // (The notification area window of Wine covers the corner above (170, 50).)
  for (Point p : {Point{0, 60}, Point{200, 100}, Point{291, 172}})
    EXPECT_EQ(copied.At(p.x, p.y), test::BackdropPixel(p.x, p.y)) << p.x << "," << p.y;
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
