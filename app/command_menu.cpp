// The command menu: every command of the program, in one popup menu.
#include "app/lens_state.h"
#include "app/unit1.h"

namespace vz {

namespace {
constexpr TShortCut kF2 = 113, kEsc = 27, kCtrlC = scCtrl | 'C', kCtrlS = scCtrl | 'S';
}

void TForm1::BuildPopupMenu() {
  TMenuItem& root = PopupMenu1.Items;
  auto add = [](TMenuItem& parent, const char* name, const char* caption, bool enabled = true) {
    TMenuItem& item = parent.Add(name, caption);
    item.Enabled = enabled;
    return &item;
  };

  N15 = add(root, "N15", "実物大(&R)", false);
  N15->ShortCut = kF2;
  N22 = add(root, "N22", "拡大(&M)", false);
  N23 = add(*N22, "N23", "２倍(&2)");
  N24 = add(*N22, "N24", "３倍(&3)");
  N25 = add(*N22, "N25", "４倍(&4)");
  N26 = add(*N22, "N26", "５倍(&5)");
  N27 = add(*N22, "N27", "６倍(&6)");
  N28 = add(*N22, "N28", "７倍(&7)");
  N29 = add(*N22, "N29", "８倍(&8)");
  N30 = add(*N22, "N30", "９倍(&9)");
  N7 = add(root, "N7", "-");
  N13 = add(root, "N13", "色のフイルム(&F)", false);
  N16 = add(*N13, "N16", "イエロー(&Y)");
  N17 = add(*N13, "N17", "アクア(&A)");
  N18 = add(*N13, "N18", "ライム(&L)");
  N20 = add(*N13, "N20", "フクシア(&F)");
  N21 = add(*N13, "N21", "-");
  N19 = add(*N13, "N19", "フイルム解除(&R)");
  N3 = add(root, "N3", "色の反転(&R)", false);
  N8 = add(root, "N8", "位置反転(&T)", false);
  N9 = add(*N8, "N9", "左右反転(&S)");
  N12 = add(*N8, "N12", "上下反転(J)");
  N2 = add(root, "N2", "-", false);
  N31 = add(root, "N31", "コンパクトレンズ(&C)", false);
  N34 = add(*N31, "N34", "四角形(&S)");
  N10102 = add(*N34, "N10102", "50Ｘ50(&1)");
  N20202 = add(*N34, "N20202", "100Ｘ100(&2)");
  N30302 = add(*N34, "N30302", "150Ｘ150(&3)");
  N2002002 = add(*N34, "N2002002", "200Ｘ200(&4)");
  N2502502 = add(*N34, "N2502502", "250Ｘ250(&5)");
  N3003002 = add(*N34, "N3003002", "300Ｘ300(&6)");
  N33 = add(*N31, "N33", "円形(&E)");
  N10101 = add(*N33, "N10101", "50Ｘ50");
  N20201 = add(*N33, "N20201", "100Ｘ100");
  N30301 = add(*N33, "N30301", "150Ｘ150");
  N2002001 = add(*N33, "N2002001", "200Ｘ200");
  N2502501 = add(*N33, "N2502501", "250Ｘ250");
  N3003001 = add(*N33, "N3003001", "300Ｘ300");
  N35 = add(*N31, "N35", "元に戻す(&U)");
  N32 = add(root, "N32", "-");
  Hide1 = add(root, "Hide1", kHideCaption, false);
  Hide1->ShortCut = kEsc;
  N1 = add(root, "N1", "-");
  N10 = add(root, "N10", "選択部分をコピー", false);
  N10->ShortCut = kCtrlC;
  N4 = add(root, "N4", "選択部分を保存", false);
  N4->ShortCut = kCtrlS;
  N5 = add(*N4, "N5", "BMP ファイル(&B)..");
  JPEG1 = add(*N4, "JPEG1", "JPEG ファイル(&J)..");
  N11 = add(root, "N11", "-");
  N14 = add(root, "N14", "常に前面に表示(&S)", false);
  N14->Checked = true;
  N6 = add(root, "N6", "-");
  Exit1 = add(root, "Exit1", "プログラムの終了'(&X)");

  N15->OnClick = [this] { N15Click(); };
  N23->OnClick = [this] { N23Click(); };
  N24->OnClick = [this] { N24Click(); };
  N25->OnClick = [this] { N25Click(); };
  N26->OnClick = [this] { N26Click(); };
  N27->OnClick = [this] { N27Click(); };
  N28->OnClick = [this] { N28Click(); };
  N29->OnClick = [this] { N29Click(); };
  N30->OnClick = [this] { N30Click(); };
  N13->OnClick = [this] { N13Click(); };
  N16->OnClick = [this] { N16Click(); };
  N17->OnClick = [this] { N17Click(); };
  N18->OnClick = [this] { N18Click(); };
  N20->OnClick = [this] { N20Click(); };
  N19->OnClick = [this] { N19Click(); };
  N3->OnClick = [this] { N3Click(); };
  N9->OnClick = [this] { N9Click(); };
  N12->OnClick = [this] { N12Click(); };
  N31->OnClick = [this] { N31Click(); };
  N34->OnClick = [this] { N34Click(); };
  N33->OnClick = [this] { N33Click(); };
  N10102->OnClick = [this] { N10102Click(); };
  N20202->OnClick = [this] { N20202Click(); };
  N30302->OnClick = [this] { N30302Click(); };
  N2002002->OnClick = [this] { N2002002Click(); };
  N2502502->OnClick = [this] { N2502502Click(); };
  N3003002->OnClick = [this] { N3003002Click(); };
  N10101->OnClick = [this] { N10101Click(); };
  N20201->OnClick = [this] { N20201Click(); };
  N30301->OnClick = [this] { N30301Click(); };
  N2002001->OnClick = [this] { N2002001Click(); };
  N2502501->OnClick = [this] { N2502501Click(); };
  N3003001->OnClick = [this] { N3003001Click(); };
  N35->OnClick = [this] { N35Click(); };
  N14->OnClick = [this] { N14Click(); };
  Hide1->OnClick = [this] { Hide1Click(); };
  N10->OnClick = [this] { N10Click(); };
  N5->OnClick = [this] { N5Click(); };
  JPEG1->OnClick = [this] { JPEG1Click(); };
  Exit1->OnClick = [this] { Exit1Click(); };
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
