// The command menu: every command of the program, in one popup menu.
#include "app/lens_state.h"
#include "app/unit1.h"

namespace vz {

namespace {
constexpr TShortCut kF2 = 113, kEsc = 27, kCtrlC = scCtrl | 'C', kCtrlS = scCtrl | 'S';
}

void TForm1::BuildPopupMenu() {
  TMenuItem& root = PopupMenu1.Items;
  // An item with its start state and, when it has one, its click handler.
  using Handler = void (TForm1::*)();
  auto add = [this](TMenuItem& parent, const char* name, const char* caption, bool enabled = true,
                    Handler handler = nullptr) {
    TMenuItem& item = parent.Add(name, caption);
    item.Enabled = enabled;
    if (handler) item.OnClick = [this, handler] { (this->*handler)(); };
    return &item;
  };

  N15 = add(root, "N15", "実物大(&R)", false, &TForm1::N15Click);
  N15->ShortCut = kF2;
  N22 = add(root, "N22", "拡大(&M)", false);
  N23 = add(*N22, "N23", "２倍(&2)", true, &TForm1::N23Click);
  N24 = add(*N22, "N24", "３倍(&3)", true, &TForm1::N24Click);
  N25 = add(*N22, "N25", "４倍(&4)", true, &TForm1::N25Click);
  N26 = add(*N22, "N26", "５倍(&5)", true, &TForm1::N26Click);
  N27 = add(*N22, "N27", "６倍(&6)", true, &TForm1::N27Click);
  N28 = add(*N22, "N28", "７倍(&7)", true, &TForm1::N28Click);
  N29 = add(*N22, "N29", "８倍(&8)", true, &TForm1::N29Click);
  N30 = add(*N22, "N30", "９倍(&9)", true, &TForm1::N30Click);
  N7 = add(root, "N7", "-");
  N13 = add(root, "N13", "色のフイルム(&F)", false, &TForm1::N13Click);
  N16 = add(*N13, "N16", "イエロー(&Y)", true, &TForm1::N16Click);
  N17 = add(*N13, "N17", "アクア(&A)", true, &TForm1::N17Click);
  N18 = add(*N13, "N18", "ライム(&L)", true, &TForm1::N18Click);
  N20 = add(*N13, "N20", "フクシア(&F)", true, &TForm1::N20Click);
  N21 = add(*N13, "N21", "-");
  N19 = add(*N13, "N19", "フイルム解除(&R)", true, &TForm1::N19Click);
  N3 = add(root, "N3", "色の反転(&R)", false, &TForm1::N3Click);
  N8 = add(root, "N8", "位置反転(&T)", false);
  N9 = add(*N8, "N9", "左右反転(&S)", true, &TForm1::N9Click);
  N12 = add(*N8, "N12", "上下反転(J)", true, &TForm1::N12Click);
  N2 = add(root, "N2", "-", false);
  N31 = add(root, "N31", "コンパクトレンズ(&C)", false, &TForm1::N31Click);
  N34 = add(*N31, "N34", "四角形(&S)", true, &TForm1::N34Click);
  N10102 = add(*N34, "N10102", "50Ｘ50(&1)", true, &TForm1::N10102Click);
  N20202 = add(*N34, "N20202", "100Ｘ100(&2)", true, &TForm1::N20202Click);
  N30302 = add(*N34, "N30302", "150Ｘ150(&3)", true, &TForm1::N30302Click);
  N2002002 = add(*N34, "N2002002", "200Ｘ200(&4)", true, &TForm1::N2002002Click);
  N2502502 = add(*N34, "N2502502", "250Ｘ250(&5)", true, &TForm1::N2502502Click);
  N3003002 = add(*N34, "N3003002", "300Ｘ300(&6)", true, &TForm1::N3003002Click);
  N33 = add(*N31, "N33", "円形(&E)", true, &TForm1::N33Click);
  N10101 = add(*N33, "N10101", "50Ｘ50", true, &TForm1::N10101Click);
  N20201 = add(*N33, "N20201", "100Ｘ100", true, &TForm1::N20201Click);
  N30301 = add(*N33, "N30301", "150Ｘ150", true, &TForm1::N30301Click);
  N2002001 = add(*N33, "N2002001", "200Ｘ200", true, &TForm1::N2002001Click);
  N2502501 = add(*N33, "N2502501", "250Ｘ250", true, &TForm1::N2502501Click);
  N3003001 = add(*N33, "N3003001", "300Ｘ300", true, &TForm1::N3003001Click);
  N35 = add(*N31, "N35", "元に戻す(&U)", true, &TForm1::N35Click);
  N32 = add(root, "N32", "-");
  Hide1 = add(root, "Hide1", kHideCaption, false, &TForm1::Hide1Click);
  Hide1->ShortCut = kEsc;
  N1 = add(root, "N1", "-");
  N10 = add(root, "N10", "選択部分をコピー", false, &TForm1::N10Click);
  N10->ShortCut = kCtrlC;
  N4 = add(root, "N4", "選択部分を保存", false);
  N4->ShortCut = kCtrlS;
  N5 = add(*N4, "N5", "BMP ファイル(&B)..", true, &TForm1::N5Click);
  JPEG1 = add(*N4, "JPEG1", "JPEG ファイル(&J)..", true, &TForm1::JPEG1Click);
  N11 = add(root, "N11", "-");
  N14 = add(root, "N14", "常に前面に表示(&S)", false, &TForm1::N14Click);
  N14->Checked = true;
  N6 = add(root, "N6", "-");
  Exit1 = add(root, "Exit1", "プログラムの終了'(&X)", true, &TForm1::Exit1Click);
}

// --- opening handlers ------------------------------------------------------

void TForm1::N13Click() { N19->Enabled = LensState.FilmOn; }

void TForm1::N31Click() { N35->Enabled = LensState.CompactOn; }

void TForm1::EnableSizesByHeight(TMenuItem& size200, TMenuItem& size250, TMenuItem& size300) {
  const int h = Height();
  size300.Enabled = h > 332;
  size250.Enabled = h > 283;
  size200.Enabled = h > 232;
}

void TForm1::N34Click() { EnableSizesByHeight(*N2002002, *N2502502, *N3003002); }

void TForm1::N33Click() { EnableSizesByHeight(*N2002001, *N2502501, *N3003001); }

// --- the always-in-front toggle ----------------------------------------------

void TForm1::N14Click() {
  LensState.StayInFront = !LensState.StayInFront;
  N14->Checked = LensState.StayInFront;
}

// --- opening the menu --------------------------------------------------------

bool TForm1::DoShortCut(const KeyPress& key) { return PopupMenu1.IsShortCut(key); }

void TForm1::DoContextMenu(Point screen) { PopupMenu1.Popup(Window(), screen); }

}  // namespace vz
