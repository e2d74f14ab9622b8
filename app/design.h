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

// The compact lens's three largest sizes and the window heights they need:
// the menu offers a size to a window higher than its height here; a resize
// below that height (by one pixel more, as the design has it) takes the
// next size down, and below the last one kCompactSizeBelowFits.
struct CompactFit {
  int size;
  int offeredAbove;
};
inline constexpr CompactFit kCompactFits[] = {{300, 332}, {250, 283}, {200, 232}};
constexpr int kCompactSizeBelowFits = 150;

}  // namespace vz::design
