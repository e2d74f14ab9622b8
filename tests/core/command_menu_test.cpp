// The command menu: its tree, how it opens, opening handlers, shortcuts and
// the item states.
#include "lens_fixture.h"

namespace vz {
namespace {

using CommandMenu = LensTest;

// Depth-first walk of the tree, with the depth of each item.
void Walk(TMenuItem& parent, int depth, std::vector<std::pair<int, TMenuItem*>>& out) {
  for (std::size_t i = 0; i < parent.Count(); ++i) {
    out.push_back({depth, &parent[i]});
    Walk(parent[i], depth + 1, out);
  }
}

TEST_F(CommandMenu, TheTreeAsDesigned) {
  TForm1& f = Start();
  const struct {
    int depth;
    const char* name;
    const char* caption;
    const char* shortcut;  // as displayed
    bool enabled, checked;
  } rows[] = {
      {0, "N15", "実物大(&R)", "F2", false, false},
      {0, "N22", "拡大(&M)", "", false, false},
      {1, "N23", "２倍(&2)", "", true, false},
      {1, "N24", "３倍(&3)", "", true, false},
      {1, "N25", "４倍(&4)", "", true, false},
      {1, "N26", "５倍(&5)", "", true, false},
      {1, "N27", "６倍(&6)", "", true, false},
      {1, "N28", "７倍(&7)", "", true, false},
      {1, "N29", "８倍(&8)", "", true, false},
      {1, "N30", "９倍(&9)", "", true, false},
      {0, "N7", "-", "", true, false},
      {0, "N13", "色のフイルム(&F)", "", false, false},
      {1, "N16", "イエロー(&Y)", "", true, false},
      {1, "N17", "アクア(&A)", "", true, false},
      {1, "N18", "ライム(&L)", "", true, false},
      {1, "N20", "フクシア(&F)", "", true, false},
      {1, "N21", "-", "", true, false},
      {1, "N19", "フイルム解除(&R)", "", true, false},
      {0, "N3", "色の反転(&R)", "", false, false},
      {0, "N8", "位置反転(&T)", "", false, false},
      {1, "N9", "左右反転(&S)", "", true, false},
      {1, "N12", "上下反転(J)", "", true, false},
      {0, "N2", "-", "", false, false},
      {0, "N31", "コンパクトレンズ(&C)", "", false, false},
      {1, "N34", "四角形(&S)", "", true, false},
      {2, "N10102", "50Ｘ50(&1)", "", true, false},
      {2, "N20202", "100Ｘ100(&2)", "", true, false},
      {2, "N30302", "150Ｘ150(&3)", "", true, false},
      {2, "N2002002", "200Ｘ200(&4)", "", true, false},
      {2, "N2502502", "250Ｘ250(&5)", "", true, false},
      {2, "N3003002", "300Ｘ300(&6)", "", true, false},
      {1, "N33", "円形(&E)", "", true, false},
      {2, "N10101", "50Ｘ50", "", true, false},
      {2, "N20201", "100Ｘ100", "", true, false},
      {2, "N30301", "150Ｘ150", "", true, false},
      {2, "N2002001", "200Ｘ200", "", true, false},
      {2, "N2502501", "250Ｘ250", "", true, false},
      {2, "N3003001", "300Ｘ300", "", true, false},
      {1, "N35", "元に戻す(&U)", "", true, false},
      {0, "N32", "-", "", true, false},
      {0, "Hide1", "画面から隠す(&H)", "Esc", false, false},
      {0, "N1", "-", "", true, false},
      {0, "N10", "選択部分をコピー", "Ctrl+C", false, false},
      {0, "N4", "選択部分を保存", "Ctrl+S", false, false},
      {1, "N5", "BMP ファイル(&B)..", "", true, false},
      {1, "JPEG1", "JPEG ファイル(&J)..", "", true, false},
      {0, "N11", "-", "", true, false},
      {0, "N14", "常に前面に表示(&S)", "", false, true},
      {0, "N6", "-", "", true, false},
      {0, "Exit1", "プログラムの終了'(&X)", "", true, false},
  };
  std::vector<std::pair<int, TMenuItem*>> items;
  Walk(f.PopupMenu1.Items, 0, items);
  ASSERT_EQ(items.size(), std::size(rows));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& row = rows[i];
    const TMenuItem& item = *items[i].second;
    EXPECT_EQ(items[i].first, row.depth) << row.name;
    EXPECT_EQ(item.Name, row.name);
    EXPECT_EQ(item.Caption, row.caption) << row.name;
    EXPECT_EQ(ShortCutToText(item.ShortCut), row.shortcut) << row.name;
    EXPECT_EQ(item.Enabled, row.enabled) << row.name;
    EXPECT_EQ(item.Checked, row.checked) << row.name;
  }
  // Stored shortcut values.
  EXPECT_EQ(f.N15->ShortCut, 113);
  EXPECT_EQ(f.Hide1->ShortCut, 27);
  EXPECT_EQ(f.N10->ShortCut, 16451);
  EXPECT_EQ(f.N4->ShortCut, 16467);
  // Shown after a tab, except on the item that opens a submenu.
  EXPECT_EQ(ShownCaption(*f.N10), "選択部分をコピー\tCtrl+C");
  EXPECT_EQ(ShownCaption(*f.N4), "選択部分を保存");
}

TEST_F(CommandMenu, OkEnablesItsNineItems) {
  TForm1& f = Start();
  f.Button1Click();
  for (TMenuItem* item : {f.Hide1, f.N10, f.N4, f.N13, f.N3, f.N8, f.N14, f.N22, f.N31}) {
    EXPECT_TRUE(item->Enabled) << item->Name;
  }
  EXPECT_FALSE(f.N15->Enabled);  // follows the caption, not OK
}

TEST_F(CommandMenu, OpensWhereTheUserAskedForIt) {
  Start();
  // Right button released over the OK button in the about state.
  Window().RightClick({401, 343});
  // Over the title bar: not the client area, no menu.
  Window().RightClick({300, 190});
  // The context-menu key: the client area's top-left; with a modifier, nothing.
  EXPECT_TRUE(Window().PressKey({vk::Apps}));
  Window().PressKey({vk::Apps, true});
  // F1: window left + FrameWidth, top + FrameHeight.
  Window().PressKey({vk::F1});
  EXPECT_EQ(desktop.menusShown, (std::vector<Point>{{401, 343}, {264, 203}, {268, 207}}));
}

TEST_F(CommandMenu, OpeningHandlersRunBeforeTheSubmenuAndNotWhenDisabled) {
  TForm1& f = Start();
  desktop.onMenu = [](SimMenu& m) { EXPECT_FALSE(m.Open({"N13"})); };
  Window().RightClick({300, 250});
  EXPECT_TRUE(f.N19->Enabled);  // N13 is disabled: its handler did not run

  f.Button1Click();
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Open({"N13"})); };
  Window().RightClick({300, 250});
  EXPECT_FALSE(f.N19->Enabled);
  LensState.FilmOn = true;
  Window().RightClick({300, 250});
  EXPECT_TRUE(f.N19->Enabled);

  desktop.onMenu = [](SimMenu& m) { EXPECT_FALSE(m.Choose({"N31", "N35"})); };
  Window().RightClick({300, 250});
  LensState.CompactOn = true;
  desktop.onMenu = [](SimMenu& m) { m.Open({"N31"}); };
  Window().RightClick({300, 250});
  EXPECT_TRUE(f.N35->Enabled);
}

TEST_F(CommandMenu, AnOpeningHandlersErrorReachesTheErrorBoxAndNothingChosenAfterItRuns) {
  TForm1& f = Start();
  f.Button1Click();
  f.N13->OnClick = [] { throw std::runtime_error("opening failed"); };
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"N13", "N16"})); };
  Window().RightClick({300, 250});
  EXPECT_EQ(desktop.errorBoxes, (std::vector<std::string>{"opening failed."}));
  EXPECT_FALSE(LensState.FilmOn) << "the yellow film chosen after the failure was not applied";
  // The next opening of the menu works as ever.
  f.N13->OnClick = nullptr;
  Window().RightClick({300, 250});
  EXPECT_TRUE(LensState.FilmOn);
}

TEST_F(CommandMenu, SizeItemsFollowTheWindowHeight) {
  TForm1& f = Start();
  f.Button1Click();
  const struct {
    int height;
    bool size200, size250, size300;
  } rows[] = {
      {200, false, false, false}, {232, false, false, false}, {233, true, false, false},
      {283, true, false, false},  {284, true, true, false},   {332, true, true, false},
      {333, true, true, true},    {600, true, true, true},
  };
  for (const auto& row : rows) {
    f.SetHeight(row.height);
    ASSERT_EQ(f.Height(), row.height);
    desktop.onMenu = [](SimMenu& m) {
      m.Open({"N31", "N34"});
      m.Open({"N31", "N33"});
    };
    Window().RightClick({f.Left() + 20, f.Top() + 40});
    for (auto [square, round, expected] :
         {std::tuple{f.N2002002, f.N2002001, row.size200}, std::tuple{f.N2502502, f.N2502501, row.size250},
          std::tuple{f.N3003002, f.N3003001, row.size300}}) {
      EXPECT_EQ(square->Enabled, expected) << square->Name << " at " << row.height;
      EXPECT_EQ(round->Enabled, expected) << round->Name << " at " << row.height;
    }
    for (TMenuItem* always : {f.N10102, f.N20202, f.N30302, f.N10101, f.N20201, f.N30301}) {
      EXPECT_TRUE(always->Enabled);
    }
  }
}

TEST_F(CommandMenu, ShortcutsAreTakenFirstAndRunOnlyEnabledItems) {
  TForm1& f = Start();
  // Esc in the about state: taken by the disabled Hide item; nothing happens.
  EXPECT_TRUE(Window().PressKey({vk::Escape}));
  EXPECT_FALSE(LensState.LensHidden);
  // Ctrl+C with copy disabled: taken, nothing runs.
  EXPECT_TRUE(Window().PressKey({'C', false, true}));
  // Ctrl+S: taken even when enabled; its item has no command of its own.
  f.Button1Click();
  EXPECT_TRUE(Window().PressKey({'S', false, true}));
  EXPECT_TRUE(Window().IsVisible());
  // Shift, Ctrl and Alt must match exactly; Ctrl+Shift+C goes on to the key
  // handler, which puts the window on the cursor.
  desktop.cursor = {50, 60};
  EXPECT_FALSE(Window().PressKey({'C', true, true}));
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(50, 60, 300, 200));
  EXPECT_FALSE(Window().PressKey({vk::F2, true}));
  // F2 runs actual size once its item is enabled.
  f.N23Click();
  EXPECT_TRUE(Window().PressKey({vk::F2}));
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(50, 60, 300, 200));
  EXPECT_FALSE(f.N15->Enabled);
  // Shortcuts are taken ahead of the focused OK button too.
  EXPECT_TRUE(desktop.menusShown.empty());
}

TEST_F(CommandMenu, ChoosingRunsOnlyEnabledItemsAndExitEnds) {
  TForm1& f = Start();
  desktop.onMenu = [](SimMenu& m) { EXPECT_FALSE(m.Choose({"N22", "N23"})); };
  Window().RightClick({300, 250});
  EXPECT_EQ(f.Height(), 200);
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"Exit1"})); };
  Window().RightClick({300, 250});
  EXPECT_TRUE(desktop.quitRequested());
  EXPECT_FALSE(Window().IsVisible());
}

TEST_F(CommandMenu, AlwaysInFrontToggleKeepsTheCheckMark) {
  TForm1& f = Start();
  f.Button1Click();
  desktop.onMenu = [](SimMenu& m) { m.Choose({"N14"}); };
  Window().RightClick({300, 250});
  EXPECT_FALSE(LensState.StayInFront);
  EXPECT_FALSE(f.N14->Checked);
  Window().RightClick({300, 250});
  EXPECT_TRUE(LensState.StayInFront);
  EXPECT_TRUE(f.N14->Checked);
}

}  // namespace
}  // namespace vz
