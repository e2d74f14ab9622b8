// The command menu and the magnification on the real desktop (Wine): a real
// popup menu driven by the keyboard, and the real window's sizes.
#include <functional>
#include <memory>

#include "real_lens.h"

namespace vz {
namespace {

// Keys typed into whatever has the keyboard (the open menu), after a delay.
class DelayedKeys {
 public:
  DelayedKeys(std::vector<WORD> keys, int delayMs) {
    pending_ = std::move(keys);
    SetTimer(nullptr, 0, UINT(delayMs), Fire);
  }

 private:
  static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    for (WORD key : pending_) {
      INPUT in[2] = {};
      in[0].type = in[1].type = INPUT_KEYBOARD;
      in[0].ki.wVk = in[1].ki.wVk = key;
      in[1].ki.dwFlags = KEYEVENTF_KEYUP;
      SendInput(2, in, sizeof(INPUT));
    }
  }
  static inline std::vector<WORD> pending_;
};

class RealMenu : public test::RealLens {
 protected:
  void SetUp() override {
    RealLens::SetUp();
    form->EnterLensMode();
    SetForegroundWindow(Hwnd());
    test::Pump(200);
  }
  RECT Outer() {
    RECT r;
    GetWindowRect(Hwnd(), &r);
    return r;
  }
};

TEST_F(RealMenu, AccessKeysChooseAPresetThatResizesTheWindow) {
  // "拡大(&M)" then "２倍(&2)".
  DelayedKeys keys({'M', '2'}, 300);
  form->commandMenu.Popup(form->Window(), {300, 250});
  const RECT r = Outer();
  EXPECT_EQ(r.left, 260);
  EXPECT_EQ(r.top, 180);
  EXPECT_EQ(r.right - r.left, 414);
  EXPECT_EQ(r.bottom - r.top, 276);
  char caption[64] = {};
  GetWindowTextA(Hwnd(), caption, sizeof caption);
  // The Windows build formats the factor exactly as the native one, in Shift-JIS.
  EXPECT_STREQ(caption, "2.00122733391401 \x94\x7b");
  EXPECT_TRUE(form->actualSizeItem->Enabled);
}

TEST_F(RealMenu, OpeningHandlersRunWhenTheRealSubmenuOpens) {
  ASSERT_TRUE(form->fullShapeItem->Enabled);  // as designed; the handler greys it without a compact lens
  DelayedKeys keys({'C', VK_ESCAPE, VK_ESCAPE}, 300);
  form->commandMenu.Popup(form->Window(), {300, 250});
  EXPECT_FALSE(form->fullShapeItem->Enabled);
}

TEST_F(RealMenu, PresetsAndActualSizeGiveTheTableSizes) {
  const struct {
    const char* item;
    int width, height;
  } rows[] = {{"zoom2xItem", 414, 276}, {"zoom3xItem", 502, 335}, {"zoom4xItem", 576, 384},
              {"zoom5xItem", 640, 427}, {"zoom6xItem", 699, 466}, {"zoom7xItem", 753, 502},
              {"zoom8xItem", 804, 536}, {"zoom9xItem", 850, 567}};
  for (const auto& row : rows) {
    MenuItem* preset = form->zoomMenu->Find(row.item);
    ASSERT_NE(preset, nullptr) << row.item;
    preset->OnClick();
    RECT r = Outer();
    EXPECT_EQ(r.right - r.left, row.width);
    EXPECT_EQ(r.bottom - r.top, row.height);
    EXPECT_EQ(r.left, 260);
    EXPECT_EQ(r.top, 180);
    form->ShowActualSize();
    r = Outer();
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
  }
  // The limits hold for the program's own sizes too.
  form->SetHeight(700);
  EXPECT_EQ(Outer().bottom - Outer().top, 600);
  EXPECT_EQ(Outer().right - Outer().left, 900);
}

TEST_F(RealMenu, F2ReachesActualSizeThroughTheMessageLoop) {
  form->ZoomToHeight(466);
  PostMessageA(Hwnd(), WM_KEYDOWN, VK_F2, 0);
  desktop.ProcessMessages();
  EXPECT_EQ(Outer().right - Outer().left, 300);
  EXPECT_FALSE(form->actualSizeItem->Enabled);
}

}  // namespace
}  // namespace vz
