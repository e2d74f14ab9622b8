// The question box on the real desktop: Yes/No with Yes the default, and Esc
// and the close box answering No.
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/win32/win32_desktop.h"

namespace vz {
namespace {

constexpr char kCaption[] = "確認";

// Waits for the box, then does to it what a user would.
void AnswerWhenShown(std::function<void(HWND box)> act) {
  for (int i = 0; i < 500; ++i) {
    if (HWND box = FindWindowA("#32770", kCaption)) {
      Sleep(100);
      act(box);
      return;
    }
    Sleep(10);
  }
}

Answer Ask(Win32Desktop& desktop, std::function<void(HWND)> act) {
  std::thread user(AnswerWhenShown, act);
  const Answer a = desktop.AskQuestion("ファイルを開きますか?", kCaption);
  user.join();
  return a;
}

void Key(HWND box, int key) {
  // Keys reach the box's focused control, Yes, the default.
  HWND yes = GetDlgItem(box, IDYES);
  PostMessageA(yes, WM_KEYDOWN, WPARAM(key), 0);
  PostMessageA(yes, WM_KEYUP, WPARAM(key), 0);
}

TEST(QuestionBox, EnterAndYesAnswerYesEscAndTheCloseBoxNo) {
  Win32Desktop desktop(GetModuleHandleA(nullptr));
  bool closeBoxEnabled = false, yesAndNoOnly = false;
  EXPECT_EQ(Ask(desktop, [&](HWND box) {
              closeBoxEnabled = !(GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
              yesAndNoOnly = GetDlgItem(box, IDNO) != nullptr && GetDlgItem(box, IDCANCEL) == nullptr;
              Key(box, VK_RETURN);
            }),
            Answer::Yes);
  EXPECT_TRUE(closeBoxEnabled);
  EXPECT_TRUE(yesAndNoOnly) << "Yes and No, no Cancel button";
  EXPECT_EQ(Ask(desktop, [](HWND box) { Key(box, VK_ESCAPE); }), Answer::No);
  EXPECT_EQ(Ask(desktop, [](HWND box) { PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }), Answer::No);
  EXPECT_EQ(Ask(desktop, [](HWND box) { PostMessageA(box, WM_CLOSE, 0, 0); }), Answer::No);
  EXPECT_EQ(Ask(desktop, [](HWND box) { PostMessageA(box, WM_COMMAND, IDNO, 0); }), Answer::No);
}

}  // namespace
}  // namespace vz
