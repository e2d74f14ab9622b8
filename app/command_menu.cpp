// The command menu: every command of the program, in one popup menu.
#include "app/design.h"
#include "app/lens_state.h"
#include "app/lens_window.h"

namespace vz {

namespace {
constexpr Shortcut kF2 = 113, kEsc = 27, kCtrlC = kShortcutCtrl | 'C', kCtrlS = kShortcutCtrl | 'S';
}

void LensWindow::BuildCommandMenu() {
  MenuItem& root = commandMenu.Items;
  // An item with its start state and, when it has one, its click handler.
  using Handler = void (LensWindow::*)();
  auto add = [this](MenuItem& parent, const char* name, const char* caption, bool enabled = true,
                    Handler handler = nullptr) {
    MenuItem& item = parent.Add(name, caption);
    item.Enabled = enabled;
    if (handler) item.OnClick = [this, handler] { (this->*handler)(); };
    return &item;
  };
  // A compact lens's item: a size, square or round.
  auto compact = [&](MenuItem& parent, const char* name, const char* caption, int size, bool round) {
    MenuItem* item = add(parent, name, caption);
    item->OnClick = [this, size, round] { ChooseCompactLens(size, round); };
    return item;
  };

  actualSizeItem = add(root, "actualSizeItem", "実物大(&R)", false, &LensWindow::ShowActualSize);
  actualSizeItem->ShortCut = kF2;
  zoomMenu = add(root, "zoomMenu", "拡大(&M)", false);
  for (const design::ZoomPreset& preset : design::kZoomPresets)
    add(*zoomMenu, preset.itemName, preset.caption)->OnClick = [this, height = preset.height] {
      ZoomToHeight(height);
    };
  effectsSeparator = add(root, "effectsSeparator", "-");
  filmMenu = add(root, "filmMenu", "色のフイルム(&F)", false, &LensWindow::UpdateFilmMenu);
  yellowFilmItem = add(*filmMenu, "yellowFilmItem", "イエロー(&Y)", true, &LensWindow::ChooseYellowFilm);
  aquaFilmItem = add(*filmMenu, "aquaFilmItem", "アクア(&A)", true, &LensWindow::ChooseAquaFilm);
  limeFilmItem = add(*filmMenu, "limeFilmItem", "ライム(&L)", true, &LensWindow::ChooseLimeFilm);
  fuchsiaFilmItem = add(*filmMenu, "fuchsiaFilmItem", "フクシア(&F)", true, &LensWindow::ChooseFuchsiaFilm);
  filmOffSeparator = add(*filmMenu, "filmOffSeparator", "-");
  filmOffItem = add(*filmMenu, "filmOffItem", "フイルム解除(&R)", true, &LensWindow::RemoveFilm);
  invertColorsItem = add(root, "invertColorsItem", "色の反転(&R)", false, &LensWindow::ToggleInvertColors);
  mirrorMenu = add(root, "mirrorMenu", "位置反転(&T)", false);
  mirrorLeftRightItem =
      add(*mirrorMenu, "mirrorLeftRightItem", "左右反転(&S)", true, &LensWindow::ToggleMirrorLeftRight);
  mirrorUpDownItem =
      add(*mirrorMenu, "mirrorUpDownItem", "上下反転(J)", true, &LensWindow::ToggleMirrorUpDown);
  compactLensSeparator = add(root, "compactLensSeparator", "-", false);
  compactLensMenu =
      add(root, "compactLensMenu", "コンパクトレンズ(&C)", false, &LensWindow::UpdateCompactLensMenu);
  squareLensMenu =
      add(*compactLensMenu, "squareLensMenu", "四角形(&S)", true, &LensWindow::UpdateSquareLensSizes);
  squareLens50Item = compact(*squareLensMenu, "squareLens50Item", "50Ｘ50(&1)", 50, false);
  squareLens100Item = compact(*squareLensMenu, "squareLens100Item", "100Ｘ100(&2)", 100, false);
  squareLens150Item = compact(*squareLensMenu, "squareLens150Item", "150Ｘ150(&3)", 150, false);
  squareLens200Item = compact(*squareLensMenu, "squareLens200Item", "200Ｘ200(&4)", 200, false);
  squareLens250Item = compact(*squareLensMenu, "squareLens250Item", "250Ｘ250(&5)", 250, false);
  squareLens300Item = compact(*squareLensMenu, "squareLens300Item", "300Ｘ300(&6)", 300, false);
  roundLensMenu = add(*compactLensMenu, "roundLensMenu", "円形(&E)", true, &LensWindow::UpdateRoundLensSizes);
  roundLens50Item = compact(*roundLensMenu, "roundLens50Item", "50Ｘ50", 50, true);
  roundLens100Item = compact(*roundLensMenu, "roundLens100Item", "100Ｘ100", 100, true);
  roundLens150Item = compact(*roundLensMenu, "roundLens150Item", "150Ｘ150", 150, true);
  roundLens200Item = compact(*roundLensMenu, "roundLens200Item", "200Ｘ200", 200, true);
  roundLens250Item = compact(*roundLensMenu, "roundLens250Item", "250Ｘ250", 250, true);
  roundLens300Item = compact(*roundLensMenu, "roundLens300Item", "300Ｘ300", 300, true);
  fullShapeItem = add(*compactLensMenu, "fullShapeItem", "元に戻す(&U)", true, &LensWindow::RestoreFullShape);
  hideSeparator = add(root, "hideSeparator", "-");
  hideRestoreItem = add(root, "hideRestoreItem", kHideItemCaption, false, &LensWindow::HideOrRestore);
  hideRestoreItem->ShortCut = kEsc;
  copySaveSeparator = add(root, "copySaveSeparator", "-");
  copySelectionItem = add(root, "copySelectionItem", "選択部分をコピー", false, &LensWindow::CopySelection);
  copySelectionItem->ShortCut = kCtrlC;
  saveSelectionMenu = add(root, "saveSelectionMenu", "選択部分を保存", false);
  saveSelectionMenu->ShortCut = kCtrlS;
  saveBmpItem =
      add(*saveSelectionMenu, "saveBmpItem", "BMP ファイル(&B)..", true, &LensWindow::SaveSelectionAsBmp);
  saveJpegItem =
      add(*saveSelectionMenu, "saveJpegItem", "JPEG ファイル(&J)..", true, &LensWindow::SaveSelectionAsJpeg);
  stayInFrontSeparator = add(root, "stayInFrontSeparator", "-");
  stayInFrontItem = add(root, "stayInFrontItem", "常に前面に表示(&S)", false, &LensWindow::ToggleStayInFront);
  stayInFrontItem->Checked = true;
  exitSeparator = add(root, "exitSeparator", "-");
  exitItem = add(root, "exitItem", "プログラムの終了'(&X)", true, &LensWindow::ExitProgram);
}

void LensWindow::EnableViewCommands(bool enabled) {
  for (MenuItem* item : {copySelectionItem, saveSelectionMenu, invertColorsItem, filmMenu, mirrorMenu,
                         compactLensMenu, zoomMenu})
    item->Enabled = enabled;
}

// --- opening handlers ------------------------------------------------------

void LensWindow::UpdateFilmMenu() { filmOffItem->Enabled = lensState.filmOn; }

void LensWindow::UpdateCompactLensMenu() { fullShapeItem->Enabled = lensState.compactOn; }

void LensWindow::EnableCompactSizesThatFit(MenuItem& size200, MenuItem& size250, MenuItem& size300) {
  const int h = Height();
  size300.Enabled = h > 332;
  size250.Enabled = h > 283;
  size200.Enabled = h > 232;
}

void LensWindow::UpdateSquareLensSizes() {
  EnableCompactSizesThatFit(*squareLens200Item, *squareLens250Item, *squareLens300Item);
}

void LensWindow::UpdateRoundLensSizes() {
  EnableCompactSizesThatFit(*roundLens200Item, *roundLens250Item, *roundLens300Item);
}

// --- the always-in-front toggle ----------------------------------------------

// --- opening the menu --------------------------------------------------------

bool LensWindow::OnShortcut(const KeyPress& key) { return commandMenu.TakeShortcut(key); }

void LensWindow::OnContextMenu(Point screen) { commandMenu.Popup(Window(), screen); }

}  // namespace vz
