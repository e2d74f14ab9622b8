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

// The zoom presets: each sets the window's outer height (the width follows,
// 3:2), at which the caption's factor is about the preset's.
struct ZoomPreset {
  const char* itemName;
  const char* caption;
  int height;
};
inline constexpr ZoomPreset kZoomPresets[] = {
    {"zoom2xItem", "２倍(&2)", 276}, {"zoom3xItem", "３倍(&3)", 335}, {"zoom4xItem", "４倍(&4)", 384},
    {"zoom5xItem", "５倍(&5)", 427}, {"zoom6xItem", "６倍(&6)", 466}, {"zoom7xItem", "７倍(&7)", 502},
    {"zoom8xItem", "８倍(&8)", 536}, {"zoom9xItem", "９倍(&9)", 567},
};

}  // namespace vz::design
