// The command menu: every command of the program, in one popup menu.
#include "app/design.h"
#include "app/lens_state.h"
#include "app/lens_window.h"

namespace vz {

namespace {
// The key numbers are Windows virtual-key codes: 113 is F2 and 27 is Esc. A letter's code is its
// capital in ASCII, so Ctrl+C is 'C' with the Ctrl flag joined by OR.
constexpr Shortcut kF2 = 113, kEsc = 27, kCtrlC = kShortcutCtrl | 'C', kCtrlS = kShortcutCtrl | 'S';
}

// Has to run before anything calls UpdateCommandStates: the item members have no initial value,
// and that method follows them without a null check. The constructor therefore calls this first,
// ahead of the window's creation and its first events.
void LensWindow::BuildCommandMenu() {
  MenuItem& root = commandMenu.Items;
  // An item and, when it has one, its click handler (a submenu's runs as
  // it opens). Which items are on is UpdateCommandStates's.
  using Handler = void (LensWindow::*)();
  // The returned pointer refers to the item inside the menu, and the members keep it for the
  // window's life. With no handler, OnClick is left unset for the caller to fill in.
  auto add = [this](MenuItem& parent, const char* name, const char* caption, Handler handler = nullptr) {
    MenuItem& item = parent.Add(name, caption);
    if (handler) item.OnClick = [this, handler] { (this->*handler)(); };
    return &item;
  };
  // For a submenu whose items depend on state that can change between openings, such as the film
  // or the window's height: they are worked out afresh each time. Returning the submenu lets the
  // call wrap add within one assignment.
  auto opening = [this](MenuItem* submenu, CommandEvent event) {
    submenu->OnClick = [this, event] { UpdateCommandStates(event); };
    return submenu;
  };
  // A compact lens's item: a size, square or round.
  auto compact = [&](MenuItem& parent, const char* name, const char* caption, int size, bool round) {
    // No handler is passed, since Handler takes no arguments; the closure carries them instead.
    // The round 150 item, for example, calls ChooseCompactLens(150, true).
    MenuItem* item = add(parent, name, caption);
    item->OnClick = [this, size, round] { ChooseCompactLens(size, round); };
    return item;
  };

  actualSizeItem = add(root, "actualSizeItem", "実物大(&R)", &LensWindow::ShowActualSize);
  actualSizeItem->ShortCut = kF2;
  zoomMenu = add(root, "zoomMenu", "拡大(&M)");
  // The presets' items have no members of their own, so they are switched only as a group, through
  // zoomMenu. Each closure copies its height: the item "zoom4xItem" calls ZoomToHeight(384).
  for (const design::ZoomPreset& preset : design::kZoomPresets)
    add(*zoomMenu, preset.itemName, preset.caption)->OnClick = [this, height = preset.height] {
      ZoomToHeight(height);
    };
  effectsSeparator = add(root, "effectsSeparator", "-");
  // Opening this submenu enables filmOffItem only while a film is on.
  filmMenu = opening(add(root, "filmMenu", "色のフイルム(&F)"), CommandEvent::FilmMenuOpening);
  yellowFilmItem = add(*filmMenu, "yellowFilmItem", "イエロー(&Y)", &LensWindow::ChooseYellowFilm);
  aquaFilmItem = add(*filmMenu, "aquaFilmItem", "アクア(&A)", &LensWindow::ChooseAquaFilm);
  limeFilmItem = add(*filmMenu, "limeFilmItem", "ライム(&L)", &LensWindow::ChooseLimeFilm);
  fuchsiaFilmItem = add(*filmMenu, "fuchsiaFilmItem", "フクシア(&F)", &LensWindow::ChooseFuchsiaFilm);
  filmOffSeparator = add(*filmMenu, "filmOffSeparator", "-");
  filmOffItem = add(*filmMenu, "filmOffItem", "フイルム解除(&R)", &LensWindow::RemoveFilm);
  invertColorsItem = add(root, "invertColorsItem", "色の反転(&R)", &LensWindow::ToggleInvertColors);
  mirrorMenu = add(root, "mirrorMenu", "位置反転(&T)");
  mirrorLeftRightItem =
      add(*mirrorMenu, "mirrorLeftRightItem", "左右反転(&S)", &LensWindow::ToggleMirrorLeftRight);
  mirrorUpDownItem = add(*mirrorMenu, "mirrorUpDownItem", "上下反転(J)", &LensWindow::ToggleMirrorUpDown);
  compactLensSeparator = add(root, "compactLensSeparator", "-");
  compactLensMenu =
      opening(add(root, "compactLensMenu", "コンパクトレンズ(&C)"), CommandEvent::CompactLensMenuOpening);
  // Sizes 50 to 150 are not tied to the window's height; the three larger ones are compared with
  // kCompactFits at each opening. In a window 260 high, 200 is on (260 > 232), while 250 (needs
  // more than 283) and 300 (more than 332) are off. The round sizes follow the same rule.
  squareLensMenu =
      opening(add(*compactLensMenu, "squareLensMenu", "四角形(&S)"), CommandEvent::SquareLensSizesOpening);
  squareLens50Item = compact(*squareLensMenu, "squareLens50Item", "50Ｘ50(&1)", 50, false);
  squareLens100Item = compact(*squareLensMenu, "squareLens100Item", "100Ｘ100(&2)", 100, false);
  squareLens150Item = compact(*squareLensMenu, "squareLens150Item", "150Ｘ150(&3)", 150, false);
  squareLens200Item = compact(*squareLensMenu, "squareLens200Item", "200Ｘ200(&4)", 200, false);
  squareLens250Item = compact(*squareLensMenu, "squareLens250Item", "250Ｘ250(&5)", 250, false);
  squareLens300Item = compact(*squareLensMenu, "squareLens300Item", "300Ｘ300(&6)", 300, false);
  roundLensMenu =
      opening(add(*compactLensMenu, "roundLensMenu", "円形(&E)"), CommandEvent::RoundLensSizesOpening);
  roundLens50Item = compact(*roundLensMenu, "roundLens50Item", "50Ｘ50", 50, true);
  roundLens100Item = compact(*roundLensMenu, "roundLens100Item", "100Ｘ100", 100, true);
  roundLens150Item = compact(*roundLensMenu, "roundLens150Item", "150Ｘ150", 150, true);
  roundLens200Item = compact(*roundLensMenu, "roundLens200Item", "200Ｘ200", 200, true);
  roundLens250Item = compact(*roundLensMenu, "roundLens250Item", "250Ｘ250", 250, true);
  roundLens300Item = compact(*roundLensMenu, "roundLens300Item", "300Ｘ300", 300, true);
  fullShapeItem = add(*compactLensMenu, "fullShapeItem", "元に戻す(&U)", &LensWindow::RestoreFullShape);
  hideSeparator = add(root, "hideSeparator", "-");
  // One item serves both directions: HideOrRestore picks by lensHidden, and HideLens and
  // RestoreLens swap the caption. It stays enabled while the lens is hidden, as it is then the way
  // back.
  hideRestoreItem = add(root, "hideRestoreItem", kHideItemCaption, &LensWindow::HideOrRestore);
  hideRestoreItem->ShortCut = kEsc;
  copySaveSeparator = add(root, "copySaveSeparator", "-");
  copySelectionItem = add(root, "copySelectionItem", "選択部分をコピー", &LensWindow::CopySelection);
  copySelectionItem->ShortCut = kCtrlC;
  saveSelectionMenu = add(root, "saveSelectionMenu", "選択部分を保存");
  saveSelectionMenu->ShortCut = kCtrlS;
  saveBmpItem = add(*saveSelectionMenu, "saveBmpItem", "BMP ファイル(&B)..", &LensWindow::SaveSelectionAsBmp);
  saveJpegItem =
      add(*saveSelectionMenu, "saveJpegItem", "JPEG ファイル(&J)..", &LensWindow::SaveSelectionAsJpeg);
  stayInFrontSeparator = add(root, "stayInFrontSeparator", "-");
  stayInFrontItem = add(root, "stayInFrontItem", "常に前面に表示(&S)", &LensWindow::ToggleStayInFront);
  // Agrees with the stayInFront = true that FinishStartup sets later; LensState itself starts with
  // false. From then on ToggleStayInFront copies the flag to the check mark.
  stayInFrontItem->Checked = true;
  exitSeparator = add(root, "exitSeparator", "-");
  exitItem = add(root, "exitItem", "プログラムの終了'(&X)", &LensWindow::ExitProgram);
  // Comes last because it touches items from all over the menu. It leaves exitItem alone, so the
  // program can be ended from the about panel.
  UpdateCommandStates(CommandEvent::Started);
}

// --- the always-in-front toggle ----------------------------------------------

// --- opening the menu --------------------------------------------------------

bool LensWindow::OnShortcut(const KeyPress& key) { return commandMenu.TakeShortcut(key); }

// The F1 key and the notification-area icon use this same menu object, so one set of enabled
// states covers all three ways in.
void LensWindow::OnContextMenu(Point screen) { commandMenu.Popup(Window(), screen); }

}  // namespace vz
