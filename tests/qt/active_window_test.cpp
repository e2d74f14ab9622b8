// Whose window is in front, as the window manager says: believed only while
// a window manager runs that keeps the property. One that has gone leaves
// _NET_ACTIVE_WINDOW on the root naming a window long closed; taken at its
// word, the lens would see another program in front and keep refreshing.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/qt/active_window.h"
#include "platform/qt/x11.h"

namespace vz::qt {
namespace {

// The root window's properties as a window manager sets them, with a check
// window of its own; all taken off again at the end.
class FakeManager {
 public:
  explicit FakeManager(bool keepsActiveWindow) : c_(x11::Connection()), root_(x11::Screen(c_)->root) {
    check_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, check_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    SetWindow(check_, "_NET_SUPPORTING_WM_CHECK", check_);
    SetWindow(root_, "_NET_SUPPORTING_WM_CHECK", check_);
    std::vector<xcb_atom_t> supported{x11::Atom(c_, "_NET_SUPPORTING_WM_CHECK")};
    if (keepsActiveWindow) supported.push_back(x11::Atom(c_, "_NET_ACTIVE_WINDOW"));
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, x11::Atom(c_, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
                        std::uint32_t(supported.size()), supported.data());
  }
  ~FakeManager() {
    if (check_) xcb_destroy_window(c_, check_);
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW"})
      xcb_delete_property(c_, root_, x11::Atom(c_, name));
    xcb_flush(c_);
  }
  FakeManager(const FakeManager&) = delete;
  FakeManager& operator=(const FakeManager&) = delete;

  void Activate(xcb_window_t window) { SetWindow(root_, "_NET_ACTIVE_WINDOW", window); }
  xcb_window_t CheckWindow() const { return check_; }
  // Gone the way a killed manager goes: its window with it, its root properties left.
  void Quit() {
    xcb_destroy_window(c_, check_);
    check_ = 0;
  }

 private:
  void SetWindow(xcb_window_t on, const char* name, xcb_window_t value) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, on, x11::Atom(c_, name), XCB_ATOM_WINDOW, 32, 1, &value);
  }

  xcb_connection_t* c_;
  xcb_window_t root_;
  xcb_window_t check_ = 0;
};

TEST(ActiveWindow, TheManagersWordOnlyWhileItRunsAndKeepsIt) {
  QWidget lens;
  const auto ours = xcb_window_t(lens.winId());
  ActiveWindowQuery query;
  EXPECT_EQ(query.IsOurs(), std::nullopt) << "no window manager";
  {
    FakeManager manager(true);
    manager.Activate(ours);
    EXPECT_EQ(query.IsOurs(), std::optional(true));
    manager.Activate(manager.CheckWindow());
    EXPECT_EQ(query.IsOurs(), std::optional(false)) << "another window in front";
    manager.Quit();
    EXPECT_EQ(query.IsOurs(), std::nullopt) << "a manager that has gone";
  }
  {
    FakeManager manager(false);
    manager.Activate(manager.CheckWindow());
    EXPECT_EQ(query.IsOurs(), std::nullopt) << "a manager that does not keep the active window";
  }
}

}  // namespace
}  // namespace vz::qt
