// Texts of the failures the platform raises.
#pragma once

#include <stdexcept>
#include <string>

namespace vz {

inline std::string CannotCreateFileText(const std::string& path) {
  return "ﾌｧｲﾙ " + path + " を作成できません";
}
constexpr const char* kOutOfResourcesText = "ｼｽﾃﾑ ﾘｿｰｽが足りません";
// A write fell short or the written file could not be flushed (disk full).
constexpr const char* kWriteErrorText = "ｽﾄﾘｰﾑへの書き込みｴﾗｰ";
// The clipboard stayed busy (another program held it) through every try.
constexpr const char* kClipboardBusyText = "ｸﾘｯﾌﾟﾎﾞｰﾄﾞを開けません";

}  // namespace vz
