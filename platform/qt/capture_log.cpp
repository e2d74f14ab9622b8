#include "platform/qt/capture_log.h"

namespace vz::qt {

// Debug messages only, so that the category says nothing unless asked.
Q_LOGGING_CATEGORY(CaptureLog, "vizzel.capture", QtInfoMsg)

}  // namespace vz::qt
