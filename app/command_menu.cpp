// The command menu: every command of the program, in one popup menu.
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

  actualSizeItem = add(root, "actualSizeItem", "実物大(&R)", false, &LensWindow::ShowActualSize);
  actualSizeItem->ShortCut = kF2;
  zoomMenu = add(root, "zoomMenu", "拡大(&M)", false);
  zoom2xItem = add(*zoomMenu, "zoom2xItem", "２倍(&2)", true, &LensWindow::ZoomTo2x);
  zoom3xItem = add(*zoomMenu, "zoom3xItem", "３倍(&3)", true, &LensWindow::ZoomTo3x);
  zoom4xItem = add(*zoomMenu, "zoom4xItem", "４倍(&4)", true, &LensWindow::ZoomTo4x);
  zoom5xItem = add(*zoomMenu, "zoom5xItem", "５倍(&5)", true, &LensWindow::ZoomTo5x);
  zoom6xItem = add(*zoomMenu, "zoom6xItem", "６倍(&6)", true, &LensWindow::ZoomTo6x);
  zoom7xItem = add(*zoomMenu, "zoom7xItem", "７倍(&7)", true, &LensWindow::ZoomTo7x);
  zoom8xItem = add(*zoomMenu, "zoom8xItem", "８倍(&8)", true, &LensWindow::ZoomTo8x);
  zoom9xItem = add(*zoomMenu, "zoom9xItem", "９倍(&9)", true, &LensWindow::ZoomTo9x);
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
  squareLens50Item =
      add(*squareLensMenu, "squareLens50Item", "50Ｘ50(&1)", true, &LensWindow::ChooseSquareLens50);
  squareLens100Item =
      add(*squareLensMenu, "squareLens100Item", "100Ｘ100(&2)", true, &LensWindow::ChooseSquareLens100);
  squareLens150Item =
      add(*squareLensMenu, "squareLens150Item", "150Ｘ150(&3)", true, &LensWindow::ChooseSquareLens150);
  squareLens200Item =
      add(*squareLensMenu, "squareLens200Item", "200Ｘ200(&4)", true, &LensWindow::ChooseSquareLens200);
  squareLens250Item =
      add(*squareLensMenu, "squareLens250Item", "250Ｘ250(&5)", true, &LensWindow::ChooseSquareLens250);
  squareLens300Item =
      add(*squareLensMenu, "squareLens300Item", "300Ｘ300(&6)", true, &LensWindow::ChooseSquareLens300);
  roundLensMenu = add(*compactLensMenu, "roundLensMenu", "円形(&E)", true, &LensWindow::UpdateRoundLensSizes);
  roundLens50Item = add(*roundLensMenu, "roundLens50Item", "50Ｘ50", true, &LensWindow::ChooseRoundLens50);
  roundLens100Item =
      add(*roundLensMenu, "roundLens100Item", "100Ｘ100", true, &LensWindow::ChooseRoundLens100);
  roundLens150Item =
      add(*roundLensMenu, "roundLens150Item", "150Ｘ150", true, &LensWindow::ChooseRoundLens150);
  roundLens200Item =
      add(*roundLensMenu, "roundLens200Item", "200Ｘ200", true, &LensWindow::ChooseRoundLens200);
  roundLens250Item =
      add(*roundLensMenu, "roundLens250Item", "250Ｘ250", true, &LensWindow::ChooseRoundLens250);
  roundLens300Item =
      add(*roundLensMenu, "roundLens300Item", "300Ｘ300", true, &LensWindow::ChooseRoundLens300);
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
