// The Qt backend is compiled with UTF-8 literals; the texts it raises must
// still be the program's Shift-JIS, with the path converted for showing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>

#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_text.h"

namespace vz::qt {
namespace {

TEST(BackendTexts, AFileThatCannotBeMadeIsReportedInShiftJis) {
  QtDesktop desktop;
  for (const char* path : {"/proc/vizzel.bmp", "/proc/カフェ.bmp"}) {
    try {
      desktop.CreateOutputFile(path);
      ADD_FAILURE() << path << " was made";
    } catch (const std::runtime_error& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.substr(0, 5), "\xCC\xA7\xB2\xD9 ") << "ﾌｧｲﾙ in Shift-JIS";
      EXPECT_EQ(FromShiftJis(text), QString::fromUtf8("ﾌｧｲﾙ ") + QString::fromUtf8(path) +
                                        QString::fromUtf8(" を作成できません"));
    }
  }
}

}  // namespace
}  // namespace vz::qt
