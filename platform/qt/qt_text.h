// Text at the edge of the Qt backend: the program's texts are Shift-JIS
// (code page 932); Qt takes UTF-16 strings. Paths are UTF-8 both sides.
#pragma once

#include <QString>
#include <string>

namespace vz::qt {

QString FromShiftJis(const std::string& text);
std::string ToShiftJis(const QString& text);

}  // namespace vz::qt
