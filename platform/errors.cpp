/*
 * Supplies failure messages as fixed strings, except the file-creation text, which is joined
 * around the caller's path bytes unconverted.
 */
#include "platform/errors.h"

namespace vz {

std::string CannotCreateFileText(const std::string& path) { return "ﾌｧｲﾙ " + path + " を作成できません"; }
const char* const kOutOfResourcesText = "ｼｽﾃﾑ ﾘｿｰｽが足りません";
const char* const kWriteErrorText = "ｽﾄﾘｰﾑへの書き込みｴﾗｰ";
const char* const kClipboardBusyText = "ｸﾘｯﾌﾟﾎﾞｰﾄﾞを開けません";
const char* const kCannotCaptureScreenText = "画面を取り込めません";

}  // namespace vz
