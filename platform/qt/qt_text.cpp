#include "platform/qt/qt_text.h"

#include <iconv.h>

#include <vector>

namespace vz::qt {

namespace {

// glibc's converter; CP932 is Windows' Shift-JIS with its extensions.
std::string Convert(const char* to, const char* from, const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return text;
  std::vector<char> out(text.size() * 4 + 16);
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size(), outLeft = out.size();
  char* o = out.data();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == std::size_t(-1)) {
      // A byte that does not convert is skipped, as a display would show nothing for it.
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  return std::string(out.data(), std::size_t(o - out.data()));
}

}  // namespace

QString FromShiftJis(const std::string& text) { return QString::fromStdString(Convert("UTF-8", "CP932", text)); }

std::string ToShiftJis(const QString& text) { return Convert("CP932//TRANSLIT", "UTF-8", text.toStdString()); }

}  // namespace vz::qt
