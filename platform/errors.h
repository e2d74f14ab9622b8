// Texts of the failures the platform raises.
#pragma once

#include <stdexcept>
#include <string>

namespace vz {

inline std::string CannotCreateFileText(const std::string& path) {
  return "ﾌｧｲﾙ " + path + " を作成できません";
}
constexpr const char* kOutOfResourcesText = "ｼｽﾃﾑ ﾘｿｰｽが足りません";

}  // namespace vz
