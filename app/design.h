// Design values of the lens window (pixels at 96 dots per inch).
#pragma once

#include "app/version.h"
#include "platform/colour.h"
#include "platform/geometry.h"

namespace vz::design {

constexpr Rect kWindowBounds = Rect::FromSize(260, 180, 300, 200);
constexpr ColorRef kAboutPanelColor = 0x00CCEEFF;  // red 255, green 238, blue 204
constexpr Size kViewPictureSize{290, 171};
constexpr const char* kFontFace = "ＭＳ Ｐゴシック";
constexpr const char* kApplicationTitle = "Vizzel";
constexpr const char* kVersionText = "Ver." VIZZEL_VERSION;
constexpr const char* kTrayTip = "Vizzel（右ｸﾘｯｸでﾒﾆｭｰ表示）";
constexpr const char* kCreditText = "(C) 2026 Vizzel 開発チーム";

}  // namespace vz::design
