// Texts of the failures the platform raises. They are defined in errors.cpp,
// compiled with the program's Shift-JIS texts, so every backend (the Qt one
// is compiled with UTF-8 literals) raises the same bytes.
#pragma once

#include <stdexcept>
#include <string>

namespace vz {

// `path` as it is to be shown: Shift-JIS.
std::string CannotCreateFileText(const std::string& path);
extern const char* const kOutOfResourcesText;
// A write fell short or the written file could not be flushed (disk full).
extern const char* const kWriteErrorText;
// The clipboard stayed busy (another program held it) through every try.
extern const char* const kClipboardBusyText;
// The desktop would not give the program a screen shot (a Wayland desktop's
// portal said no, or did not answer).
extern const char* const kCannotCaptureScreenText;

}  // namespace vz
