// The Linux program's paint of the largest client area through the Qt
// backend (the lens's own shared segments, put to its window), beside a
// memcpy of the same bytes; its screen shots; run on a display (Xvfb in
// scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScreen>
#include <cstring>
#include <optional>
#include <vector>

#include "app/design.h"
#include "app/lens_state.h"
#include "app/lens_window.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/portal_image.h"
#include "platform/qt/portal_shot.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/screen_shot.h"
#include "tests/allocation_counter.h"

namespace vz {

constexpr Size kLargestClient{892, 573};

// The reference of each pair: a memcpy of a picture's bytes.
void Memcpy(benchmark::State& state, Size picture) {
  const std::size_t bytes = std::size_t(picture.width) * picture.height * 4;
  std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(Memcpy, client_largest, kLargestClient);

// The lens window as the program makes it, switched into lens mode; the
// lens state as it was before, after.
struct LensInLensMode {
  Application application;
  TrayIconRegistry trayIcons;
  std::optional<LensWindow> form;
  explicit LensInLensMode(QtDesktop& desktop) : application(desktop), trayIcons(desktop) {
    application.SetTitle(design::kApplicationTitle);
    form.emplace(application, trayIcons);
    form->EnterLensMode();
  }
  ~LensInLensMode() { form.reset(); }
};

void QtPaint(benchmark::State& state) {
  QtDesktop desktop;
  LensInLensMode lens(desktop);
  LensWindow& form = *lens.form;
  form.SetBounds(100, 100, kLargestClient.width, kLargestClient.height);  // no frame under Xvfb alone
  desktop.ProcessMessages();
  auto& window = static_cast<QtWindow&>(form.Window());
  // As a move asks for it: in lens mode the window is painted once the
  // events in hand are handled, through its two shared segments, the
  // server's copy of one overlapping the paint of the other (a paint waits
  // for the copy of two paints ago).
  const auto paint = [&] {
    window.Invalidate();
    desktop.ProcessMessages();
  };
  paint();
  const std::size_t before = test::AllocationCount();
  for (auto _ : state) paint();
  state.counters["allocations_per_paint"] =
      double(test::AllocationCount() - before) / double(std::max<std::int64_t>(1, state.iterations()));
  if (!window.testAttribute(Qt::WA_PaintOnScreen))
    state.SkipWithError("the lens is not painted on the screen");
}
BENCHMARK(QtPaint)->Name("QtPaint/largest")->UseRealTime();

// The screen shot at start-up and on every restore: straight from the X
// server against Qt's grab, beside a memcpy of the screen's bytes.

// The screen's size: the display's, so the same figures come at 8K.
Size ScreenSize() {
  const QSize s = QGuiApplication::primaryScreen()->size();
  return {s.width(), s.height()};
}

void ScreenShotX11(benchmark::State& state, bool sharedMemory) {
  const QRect primary = QGuiApplication::primaryScreen()->geometry();
  qt::X11ScreenReader reader(sharedMemory);
  const Size screen = ScreenSize();
  // As the program makes its shot: in the shared segment where it can.
  Picture shot = reader.NewShot(screen.width, screen.height);
  if (shot.Empty()) shot = Picture(screen.width, screen.height);
  if (!reader.Read(shot, primary)) state.SkipWithError("the display's pixels are not 32-bit BGRX");
  if (sharedMemory && !reader.ReadShared()) state.SkipWithError("the display offers no shared memory");
  for (auto _ : state) reader.Read(shot, primary);
}

void ScreenShotQt(benchmark::State& state) {
  Picture shot(ScreenSize().width, ScreenSize().height);
  for (auto _ : state) qt::GrabScreenWithQt(shot);
}

// The shot on a Wayland desktop: the request to the desktop's portal, its
// capture and picture file, the file read and sampled to the X pixel grid;
// beside ScreenShot/x11 of the same screen (XWayland's root, which holds
// only X programs' windows).
void ScreenShotPortal(benchmark::State& state) {
  if (!qt::InWaylandSession()) {
    state.SkipWithError("not a Wayland session");
    return;
  }
  qt::PortalScreenshot portal;
  const QRect primary = QGuiApplication::primaryScreen()->geometry();
  const QRect layout = QGuiApplication::primaryScreen()->virtualGeometry();
  Picture shot(ScreenSize().width, ScreenSize().height);
  for (auto _ : state) {
    QImage image;
    if (portal.Take(QString(), image) != qt::PortalOutcome::Taken ||
        !qt::SampleLayout(image, layout, primary, shot)) {
      state.SkipWithError("the portal gave no shot");
      break;
    }
  }
}

// The real desktop, but for the refresh's benchmark: its wait left out, and
// never the active application (as a lens over another program's window).
class NoWaitDesktop : public QtDesktop {
 public:
  void Sleep(int) override {}
  bool ApplicationActive() const override { return false; }
};

// The stay-in-front refresh: the lens hidden, the screen captured, the view
// re-seated, the lens shown (its 2 s wait left out).
void Refresh(benchmark::State& state) {
  NoWaitDesktop desktop;
  LensInLensMode lens(desktop);
  desktop.ProcessMessages();
  for (auto _ : state) {
    lens.form->RefreshTimerTicked();
    desktop.ProcessMessages();
  }
}

}  // namespace vz

int main(int argc, char** argv) {
  vz::PrepareQtPlatform();  // as the program starts Qt
  QApplication application(argc, argv);
  // What depends on the display's screen size.
  // The X server's work is not this process's: the iterations are counted
  // by the clock on the wall.
  benchmark::RegisterBenchmark("Memcpy/screen", vz::Memcpy, vz::ScreenSize());
  benchmark::RegisterBenchmark("ScreenShot/x11", vz::ScreenShotX11, true)->UseRealTime();
  benchmark::RegisterBenchmark("ScreenShot/x11_bands", vz::ScreenShotX11, false)->UseRealTime();
  benchmark::RegisterBenchmark("ScreenShot/qt", vz::ScreenShotQt)->UseRealTime();
  benchmark::RegisterBenchmark("ScreenShot/portal", vz::ScreenShotPortal)->UseRealTime();
  benchmark::RegisterBenchmark("Refresh/screen", vz::Refresh)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
