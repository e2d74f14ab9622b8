// The capture path's log: each step of a shot through a desktop portal or a
// screen cast, and the portal's or PipeWire's own words when one fails. Off
// by default; Qt's logging rules switch it on:
//   QT_LOGGING_RULES="vizzel.capture.debug=true" vizzel
#pragma once

#include <QLoggingCategory>

namespace vz::qt {

Q_DECLARE_LOGGING_CATEGORY(CaptureLog)

}  // namespace vz::qt
