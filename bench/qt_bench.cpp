// The Linux program's paint of the largest client area through the Qt
// backend (one kept image, painted straight into), beside a memcpy of the
// same bytes; run on a display (Xvfb in scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScreen>
#include <cstring>
#include <vector>

#include "app/design.h"
#include "app/lens_state.h"
#include "app/unit1.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/screen_shot.h"
#include "tests/allocation_counter.h"

namespace vz {
namespace {

constexpr Size kLargestClient{892, 573};
constexpr Size kScreen{1280, 800};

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
BENCHMARK_CAPTURE(Memcpy, screen, kScreen);

void QtPaint(benchmark::State& state) {
  QtDesktop desktop;
  TApplication application(desktop);
  application.SetTitle(design::kApplicationTitle);
  TTrayIconList trayIcons(desktop);
  TForm1 form(application, trayIcons);
  form.Button1Click();
  form.SetBounds(100, 100, kLargestClient.width, kLargestClient.height);  // no frame under Xvfb alone
  desktop.ProcessMessages();
  auto& window = static_cast<QtWindow&>(form.Window());
  window.repaint();
  const std::size_t before = test::AllocationCount();
  for (auto _ : state) window.repaint();
  state.counters["allocations_per_paint"] =
      double(test::AllocationCount() - before) / double(std::max<std::int64_t>(1, state.iterations()));
  LensState = TLensState{};
}
BENCHMARK(QtPaint)->Name("QtPaint/largest");

// The screen shot at start-up and on every restore: straight from the X
// server against Qt's grab, beside a memcpy of the screen's bytes.

void ScreenShotX11(benchmark::State& state, bool sharedMemory) {
  const QRect primary = QGuiApplication::primaryScreen()->geometry();
  qt::X11ScreenReader reader(sharedMemory);
  // As the program makes its shot: in the shared segment where it can.
  Picture shot = reader.NewShot(kScreen.width, kScreen.height);
  if (shot.Empty()) shot = Picture(kScreen.width, kScreen.height);
  if (!reader.Read(shot, primary)) state.SkipWithError("the display's pixels are not 32-bit BGRX");
  if (sharedMemory && !reader.ReadShared()) state.SkipWithError("the display offers no shared memory");
  for (auto _ : state) reader.Read(shot, primary);
}
BENCHMARK_CAPTURE(ScreenShotX11, x11, true)->Name("ScreenShot/x11");
BENCHMARK_CAPTURE(ScreenShotX11, x11_bands, false)->Name("ScreenShot/x11_bands");

void ScreenShotQt(benchmark::State& state) {
  Picture shot(kScreen.width, kScreen.height);
  for (auto _ : state) qt::GrabScreenWithQt(shot);
}
BENCHMARK(ScreenShotQt)->Name("ScreenShot/qt");

}  // namespace
}  // namespace vz

int main(int argc, char** argv) {
  vz::PrepareQtPlatform();  // as the program starts Qt
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
