// The conformance suite's backend: the simulated desktop.
#include <cctype>
#include <utility>

#include "backend.h"
#include "platform/sim/sim_desktop.h"

namespace vz::conformance {
namespace {

// The access key of a caption ("&" before it), lower case; 0 when none.
char AccessKey(const std::string& caption) {
  const auto at = caption.find('&');
  return at == std::string::npos || at + 1 >= caption.size() ? 0 : char(std::tolower(caption[at + 1]));
}

class SimBackend : public Backend {
 public:
  SimBackend() {
    // The keys work the menu as a user's would: an access key opens its
    // submenu (the opening handler runs) or chooses its item if it is
    // enabled; Esc closes the menu.
    desktop_.onMenu = [this](SimMenu& menu) {
      MenuItem* level = &menu.root;
      for (char k : std::exchange(keys_, {})) {
        if (k == '\x1b') return;
        for (std::size_t i = 0; i < level->Count(); ++i) {
          MenuItem& item = (*level)[i];
          if (item.IsSeparator() || AccessKey(item.Caption) != k || !item.Enabled) continue;
          if (!item.HasSubmenu()) {
            menu.chosen = &item;
            return;
          }
          menu.events.SubmenuOpening(item);
          level = &item;
          break;
        }
      }
    };
  }
  WindowSystem& System() override { return desktop_; }
  void TypeIntoNextModal(const std::string& keys) override {
    // The question box: Enter takes the default, Yes; Esc is No.
    if (keys == "\r")
      desktop_.answers.push_back(Answer::Yes);
    else if (keys == "\x1b")
      desktop_.answers.push_back(Answer::No);
    else
      keys_ = keys;
  }
  void LetTimePass(int) override { desktop_.FireTimers(); }
  bool RefuseShots(bool refused) override {
    desktop_.refusesShots = refused;
    return true;
  }
  bool ShapeContains(NativeWindow& window, Point p) override {
    const auto& shape = static_cast<SimWindow&>(window).Shape();
    if (!shape) return true;
    for (const auto& part : shape->parts) {
      const Rect& r = part.rect;
      if (!r.Contains(p)) continue;
      if (!part.ellipse) return true;
      // Inside the inscribed ellipse, measured from pixel centres.
      const double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
      const double dx = (p.x + 0.5 - r.left - rx) / rx, dy = (p.y + 0.5 - r.top - ry) / ry;
      if (dx * dx + dy * dy <= 1.0) return true;
    }
    return false;
  }
  bool IsForeground(NativeWindow& window) override {
    return desktop_.foreground == static_cast<SimWindow*>(&window);
  }
  void PressKeys(NativeWindow& window, const std::vector<int>& keys) override {
    for (int key : keys) static_cast<SimWindow&>(window).PressKey({key});
  }
  void RightButton(NativeWindow& window, Point screen, bool down) override {
    if (!down) static_cast<SimWindow&>(window).RightClick(screen);  // a click is its release
  }
  void SizeAsTheUserDoes(NativeWindow& window, Rect outer) override {
    static_cast<SimWindow&>(window).DragTo(outer);
  }
  std::string PathOf(const std::string& name) override { return "/contract/" + name; }
  void PutFile(const std::string& name, const std::string& bytes, bool readOnly) override {
    desktop_.files[PathOf(name)].assign(bytes.begin(), bytes.end());
    if (readOnly) desktop_.unwritablePaths.push_back(PathOf(name));
  }
  std::string BytesOf(const std::string& name) override {
    const auto file = desktop_.files.find(PathOf(name));
    return file == desktop_.files.end() ? "(none)" : std::string(file->second.begin(), file->second.end());
  }
  std::vector<std::string> FolderContents() override {
    std::vector<std::string> names;  // the map keeps them sorted
    for (const auto& [path, bytes] : desktop_.files) names.push_back(path.substr(PathOf("").size()));
    return names;
  }
  std::shared_ptr<void> HoldAgainstReplacing(const std::string&) override {
    desktop_.replaceRefused = true;
    return std::shared_ptr<void>(&desktop_,
                                 [](void* d) { static_cast<SimDesktop*>(d)->replaceRefused = false; });
  }

 private:
  SimDesktop desktop_;
  std::string keys_;
};

}  // namespace

std::unique_ptr<Backend> MakeBackend() { return std::make_unique<SimBackend>(); }

}  // namespace vz::conformance
