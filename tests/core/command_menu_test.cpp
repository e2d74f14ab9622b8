// The command menu: its tree, how it opens, opening handlers, shortcuts and
// the item states.
#include "lens_fixture.h"

namespace vz {
namespace {

using CommandMenu = LensTest;

// Depth-first walk of the tree, with the depth of each item.
void Walk(MenuItem& parent, int depth, std::vector<std::pair<int, MenuItem*>>& out) {
  // Pre-order: an item goes in ahead of its children, which is the order the expected table is
  // written in. The parent passed in is not recorded itself, so a call on the root starts with its
  // first child.
  for (std::size_t i = 0; i < parent.Count(); ++i) {
    // The pointers lead into the live tree, so the list is good only while the menu keeps its
    // items.
    out.push_back({depth, &parent[i]});
    Walk(parent[i], depth + 1, out);
  }
}

TEST_F(CommandMenu, TheTreeAsDesigned) {
  LensWindow& f = Start();
  // One row per item, in the order Walk yields them, as the menu stands before lens mode. The
  // enabled column is the item's own flag, not whether the user can reach it: zoom2xItem is true
  // under a zoomMenu that is false.
  const struct {
    int depth;
    const char* name;
    const char* caption;
    const char* shortcut;  // as displayed
    bool enabled, checked;
  } rows[] = {
      {0, "actualSizeItem", "実物大(&R)", "F2", false, false},
      {0, "zoomMenu", "拡大(&M)", "", false, false},
      {1, "zoom2xItem", "２倍(&2)", "", true, false},
      {1, "zoom3xItem", "３倍(&3)", "", true, false},
      {1, "zoom4xItem", "４倍(&4)", "", true, false},
      {1, "zoom5xItem", "５倍(&5)", "", true, false},
      {1, "zoom6xItem", "６倍(&6)", "", true, false},
      {1, "zoom7xItem", "７倍(&7)", "", true, false},
      {1, "zoom8xItem", "８倍(&8)", "", true, false},
      {1, "zoom9xItem", "９倍(&9)", "", true, false},
      {0, "effectsSeparator", "-", "", true, false},
      {0, "filmMenu", "色のフイルム(&F)", "", false, false},
      {1, "yellowFilmItem", "イエロー(&Y)", "", true, false},
      {1, "aquaFilmItem", "アクア(&A)", "", true, false},
      {1, "limeFilmItem", "ライム(&L)", "", true, false},
      {1, "fuchsiaFilmItem", "フクシア(&F)", "", true, false},
      {1, "filmOffSeparator", "-", "", true, false},
      {1, "filmOffItem", "フイルム解除(&R)", "", true, false},
      {0, "invertColorsItem", "色の反転(&R)", "", false, false},
      {0, "mirrorMenu", "位置反転(&T)", "", false, false},
      {1, "mirrorLeftRightItem", "左右反転(&S)", "", true, false},
      {1, "mirrorUpDownItem", "上下反転(J)", "", true, false},
      {0, "compactLensSeparator", "-", "", false, false},
      {0, "compactLensMenu", "コンパクトレンズ(&C)", "", false, false},
      {1, "squareLensMenu", "四角形(&S)", "", true, false},
      {2, "squareLens50Item", "50Ｘ50(&1)", "", true, false},
      {2, "squareLens100Item", "100Ｘ100(&2)", "", true, false},
      {2, "squareLens150Item", "150Ｘ150(&3)", "", true, false},
      {2, "squareLens200Item", "200Ｘ200(&4)", "", true, false},
      {2, "squareLens250Item", "250Ｘ250(&5)", "", true, false},
      {2, "squareLens300Item", "300Ｘ300(&6)", "", true, false},
      {1, "roundLensMenu", "円形(&E)", "", true, false},
      {2, "roundLens50Item", "50Ｘ50", "", true, false},
      {2, "roundLens100Item", "100Ｘ100", "", true, false},
      {2, "roundLens150Item", "150Ｘ150", "", true, false},
      {2, "roundLens200Item", "200Ｘ200", "", true, false},
      {2, "roundLens250Item", "250Ｘ250", "", true, false},
      {2, "roundLens300Item", "300Ｘ300", "", true, false},
      {1, "fullShapeItem", "元に戻す(&U)", "", true, false},
      {0, "hideSeparator", "-", "", true, false},
      {0, "hideRestoreItem", "画面から隠す(&H)", "Esc", false, false},
      {0, "copySaveSeparator", "-", "", true, false},
      {0, "copySelectionItem", "選択部分をコピー", "Ctrl+C", false, false},
      {0, "saveSelectionMenu", "選択部分を保存", "Ctrl+S", false, false},
      {1, "saveBmpItem", "BMP ファイル(&B)..", "", true, false},
      {1, "saveJpegItem", "JPEG ファイル(&J)..", "", true, false},
      {0, "stayInFrontSeparator", "-", "", true, false},
      {0, "stayInFrontItem", "常に前面に表示(&S)", "", false, true},
      {0, "exitSeparator", "-", "", true, false},
      {0, "exitItem", "プログラムの終了'(&X)", "", true, false},
  };
  std::vector<std::pair<int, MenuItem*>> items;
  Walk(f.commandMenu.Items, 0, items);
  // This must stop the test, not just report: the loop below indexes the table by item number, and
  // a longer tree would read past its end.
  ASSERT_EQ(items.size(), std::size(rows));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& row = rows[i];
    const MenuItem& item = *items[i].second;
    EXPECT_EQ(items[i].first, row.depth) << row.name;
    EXPECT_EQ(item.Name, row.name);
    EXPECT_EQ(item.Caption, row.caption) << row.name;
    EXPECT_EQ(ShortcutText(item.ShortCut), row.shortcut) << row.name;
    EXPECT_EQ(item.Enabled, row.enabled) << row.name;
    EXPECT_EQ(item.Checked, row.checked) << row.name;
  }
  // Stored shortcut values.
  EXPECT_EQ(f.actualSizeItem->ShortCut, 113);
  EXPECT_EQ(f.hideRestoreItem->ShortCut, 27);
  // The key code plus 16384 for Ctrl: 16384 + 67 ('C') = 16451. The next line is the same with
  // 'S': 16384 + 83 = 16467.
  EXPECT_EQ(f.copySelectionItem->ShortCut, 16451);
  EXPECT_EQ(f.saveSelectionMenu->ShortCut, 16467);
  // Shown after a tab, except on the item that opens a submenu.
  EXPECT_EQ(ShownCaption(*f.copySelectionItem), "選択部分をコピー\tCtrl+C");
  EXPECT_EQ(ShownCaption(*f.saveSelectionMenu), "選択部分を保存");
}

TEST_F(CommandMenu, OkEnablesItsNineItems) {
  LensWindow& f = Start();
  f.EnterLensMode();
  // Each of these nine is disabled in the table of the test above, so finding them enabled here
  // shows the change came from entering lens mode.
  for (MenuItem* item :
       {f.hideRestoreItem, f.copySelectionItem, f.saveSelectionMenu, f.filmMenu, f.invertColorsItem,
        f.mirrorMenu, f.stayInFrontItem, f.zoomMenu, f.compactLensMenu}) {
    EXPECT_TRUE(item->Enabled) << item->Name;
  }
  EXPECT_FALSE(f.actualSizeItem->Enabled);  // follows the caption, not OK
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
  // Five inputs, three menus, in the order they were asked for. The title bar click and the key
  // with a modifier would each show up here as an extra point.
  EXPECT_EQ(desktop.menusShown, (std::vector<Point>{{401, 343}, {264, 203}, {268, 207}}));
}

TEST_F(CommandMenu, OpeningHandlersRunBeforeTheSubmenuAndNotWhenDisabled) {
  LensWindow& f = Start();
  // The handler runs while the menu is up, inside RightClick, so it has to be set before the
  // click. It stays set for later clicks until it is replaced.
  desktop.onMenu = [](SimMenu& m) { EXPECT_FALSE(m.Open({"filmMenu"})); };
  Window().RightClick({300, 250});
  // The item starts out enabled, so a handler that had run with no film on would have turned it
  // off, as it does after lens mode is entered below.
  EXPECT_TRUE(f.filmOffItem->Enabled);  // filmMenu is disabled: its handler did not run

  f.EnterLensMode();
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Open({"filmMenu"})); };
  Window().RightClick({300, 250});
  EXPECT_FALSE(f.filmOffItem->Enabled);
  // The state is set directly, with no film command run, so the change in the item can come only
  // from the next opening of the submenu.
  State().filmOn = true;
  Window().RightClick({300, 250});
  EXPECT_TRUE(f.filmOffItem->Enabled);

  // The submenu opens, but with no compact lens on there is no shape to go back to, so its item is
  // disabled and the choice is refused.
  desktop.onMenu = [](SimMenu& m) { EXPECT_FALSE(m.Choose({"compactLensMenu", "fullShapeItem"})); };
  Window().RightClick({300, 250});
  State().compactOn = true;
  desktop.onMenu = [](SimMenu& m) { m.Open({"compactLensMenu"}); };
  Window().RightClick({300, 250});
  EXPECT_TRUE(f.fullShapeItem->Enabled);
}

TEST_F(CommandMenu, AnOpeningHandlersErrorReachesTheErrorBoxAndNothingChosenAfterItRuns) {
  LensWindow& f = Start();
  f.EnterLensMode();
  f.filmMenu->OnClick = [] { throw std::runtime_error("opening failed"); };
  // Choose still answers true: the simulated user did pick the item. What the failed opening holds
  // back is the item's command, checked below through filmOn.
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"filmMenu", "yellowFilmItem"})); };
  Window().RightClick({300, 250});
  // The error box adds a full stop to the exception's text.
  EXPECT_EQ(desktop.errorBoxes, (std::vector<std::string>{"opening failed."}));
  EXPECT_FALSE(State().filmOn) << "the yellow film chosen after the failure was not applied";
  // The next opening of the menu works as ever.
  f.filmMenu->OnClick = nullptr;
  // The menu handler set above is still in place, so this click makes the same choice again, this
  // time with nothing thrown.
  Window().RightClick({300, 250});
  EXPECT_TRUE(State().filmOn);
}

TEST_F(CommandMenu, SizeItemsFollowTheWindowHeight) {
  LensWindow& f = Start();
  f.EnterLensMode();
  // Rows come in pairs on either side of each limit: the 200 items turn on between 232 and 233,
  // the 250 items between 283 and 284, the 300 items between 332 and 333. The margin over the
  // nominal size is 33, 34 and 33, so it is not one constant.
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
    // If the window held the height to some other value, the row would be testing a height it does
    // not name.
    ASSERT_EQ(f.Height(), row.height);
    desktop.onMenu = [](SimMenu& m) {
      // Both submenus are opened before the flags are read, because opening handlers bring item
      // states up to date; without this the flags could be left from the previous row.
      m.Open({"compactLensMenu", "squareLensMenu"});
      m.Open({"compactLensMenu", "roundLensMenu"});
    };
    // Taken from the window's present corner, so the click stays inside it wherever resizing
    // leaves it, and far enough down to miss the title bar, which opens no menu.
    Window().RightClick({f.Left() + 20, f.Top() + 40});
    for (auto [square, round, expected] :
         {std::tuple{f.squareLens200Item, f.roundLens200Item, row.size200},
          std::tuple{f.squareLens250Item, f.roundLens250Item, row.size250},
          std::tuple{f.squareLens300Item, f.roundLens300Item, row.size300}}) {
      EXPECT_EQ(square->Enabled, expected) << square->Name << " at " << row.height;
      EXPECT_EQ(round->Enabled, expected) << round->Name << " at " << row.height;
    }
    // The three smaller sizes have no limit within the table: they stay enabled even at its lowest
    // height, 200.
    for (MenuItem* always : {f.squareLens50Item, f.squareLens100Item, f.squareLens150Item, f.roundLens50Item,
                             f.roundLens100Item, f.roundLens150Item}) {
      EXPECT_TRUE(always->Enabled);
    }
  }
}

TEST_F(CommandMenu, ShortcutsAreTakenFirstAndRunOnlyEnabledItems) {
  LensWindow& f = Start();
  // Esc in the about state: taken by the disabled Hide item; nothing happens.
  EXPECT_TRUE(Window().PressKey({vk::Escape}));
  // A true result from PressKey means the shortcut took the key, not that a command ran, so the
  // effect is checked separately.
  EXPECT_FALSE(State().lensHidden);
  // Ctrl+C with copy disabled: taken, nothing runs.
  EXPECT_TRUE(Window().PressKey({'C', false, true}));
  // Ctrl+S: taken even when enabled; its item has no command of its own.
  f.EnterLensMode();
  EXPECT_TRUE(Window().PressKey({'S', false, true}));
  EXPECT_TRUE(Window().IsVisible());
  // Shift, Ctrl and Alt must match exactly; Ctrl+Shift+C goes on to the key
  // handler, which puts the window on the cursor.
  desktop.cursor = {50, 60};
  // The fields after the key are Shift, then Ctrl. False means no one took the key as a shortcut;
  // the key handler still acted on it, as the moved window shows.
  EXPECT_FALSE(Window().PressKey({'C', true, true}));
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(50, 60, 300, 200));
  EXPECT_FALSE(Window().PressKey({vk::F2, true}));
  // F2 runs actual size once its item is enabled.
  f.ZoomToHeight(276);
  EXPECT_TRUE(Window().PressKey({vk::F2}));
  // Back to 300 by 200 with the top-left corner still at 50,60. The item is then disabled again,
  // since there is nothing left to undo.
  EXPECT_EQ(f.BoundsRect(), Rect::FromSize(50, 60, 300, 200));
  EXPECT_FALSE(f.actualSizeItem->Enabled);
  // Shortcuts are taken ahead of the focused OK button too.
  EXPECT_TRUE(desktop.menusShown.empty());
}

TEST_F(CommandMenu, ChoosingRunsOnlyEnabledItemsAndExitEnds) {
  LensWindow& f = Start();
  // zoom2xItem is itself enabled; it is the disabled zoomMenu above it that makes the choice fail.
  desktop.onMenu = [](SimMenu& m) { EXPECT_FALSE(m.Choose({"zoomMenu", "zoom2xItem"})); };
  Window().RightClick({300, 250});
  EXPECT_EQ(f.Height(), 200);
  desktop.onMenu = [](SimMenu& m) { EXPECT_TRUE(m.Choose({"exitItem"})); };
  Window().RightClick({300, 250});
  // Exit asks the simulated desktop to quit and hides the window, but the objects live on, so the
  // test can still look at them.
  EXPECT_TRUE(desktop.quitRequested());
  EXPECT_FALSE(Window().IsVisible());
}

TEST_F(CommandMenu, AlwaysInFrontToggleKeepsTheCheckMark) {
  LensWindow& f = Start();
  f.EnterLensMode();
  desktop.onMenu = [](SimMenu& m) { m.Choose({"stayInFrontItem"}); };
  // The setting starts on and checked, so the first choice turns it off and the second, made by
  // the same handler, turns it on again. State and check mark are compared after each, since they
  // are kept in two places and could drift apart.
  Window().RightClick({300, 250});
  EXPECT_FALSE(State().stayInFront);
  EXPECT_FALSE(f.stayInFrontItem->Checked);
  Window().RightClick({300, 250});
  EXPECT_TRUE(State().stayInFront);
  EXPECT_TRUE(f.stayInFrontItem->Checked);
}

}  // namespace
}  // namespace vz
