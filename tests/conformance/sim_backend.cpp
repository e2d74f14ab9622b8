// The conformance suite's backend: the simulated desktop.
#include "backend.h"
#include "platform/sim/sim_desktop.h"

namespace vz::conformance {
namespace {

class SimBackend : public Backend {
 public:
  WindowSystem& System() override { return desktop_; }
  void LetTimePass(int) override { desktop_.FireTimers(); }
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

 private:
  SimDesktop desktop_;
};

}  // namespace

std::unique_ptr<Backend> MakeBackend() { return std::make_unique<SimBackend>(); }

}  // namespace vz::conformance
