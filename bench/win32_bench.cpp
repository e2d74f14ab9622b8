// What the real program costs on the real desktop (Wine here), each figure
// beside a reference measured in the same run:
//   Memcpy/client_largest   the largest client area's bytes (892 x 573 x 4)
//   Win32Paint/largest      the lens window's paint of that client area,
//                           invalidated and updated
//   ClipboardBare/largest   a bitmap of that size handed to the clipboard,
//                           with no program code around it
//   CopyCommand/largest     the whole copy command (snapshot, clipboard, hide)
//   MoveRender/...          the render of a move, plain, with a film, inverted,
//                           both, with this build's copy loops as the program
//                           chooses them; the film again with the portable ones
// With the argument "screen", only these (scripts/bench.sh runs them on an
// 8K display too):
//   Memcpy/screen           the screen's bytes
//   Refresh/screen          the stay-in-front refresh: the lens hidden, the
//                           screen captured, the view re-seated, the lens
//                           shown (its 2 s wait left out)
// Output: Google Benchmark's JSON layout (name, iterations, real_time and
// cpu_time in ns per iteration; the minimum of the repetitions as "min_time"),
// so the native and the Windows figures compare pair by pair.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/design.h"
#include "app/lens_state.h"
#include "app/lens_window.h"
#include "bench/move_render.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_window.h"
#include "tests/allocation_counter.h"

namespace vz {
namespace {

constexpr Size kLargestClient{892, 573};

// The real desktop, but for the refresh's benchmark: its wait left out, and
// never the active application (as a lens over another program's window).
class BenchDesktop : public Win32Desktop {
 public:
  using Win32Desktop::Win32Desktop;
  bool refreshing = false;
  void Sleep(int milliseconds) override {
    if (!refreshing) Win32Desktop::Sleep(milliseconds);
  }
  bool ApplicationActive() const override { return !refreshing && Win32Desktop::ApplicationActive(); }
};

struct Result {
  std::string name;
  long long iterations = 0;
  double mean = 0, min = 0;  // ns per iteration
  double allocations = 0;    // heap allocations per iteration
};

// Runs `work` in repetitions of `iterations`, `prepare` untimed before each.
Result Measure(const std::string& name, int repetitions, int iterations, const std::function<void()>& work,
               const std::function<void()>& prepare = {}) {
  // (<chrono> does not compile with the Shift-JIS execution character set.)
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  auto now = [] {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
  };
  Result r{name, 0, 0, 1e300, 0};
  double total = 0;
  std::size_t allocations = 0;
  work();  // once to warm up
  for (int rep = 0; rep < repetitions; ++rep) {
    double elapsed = 0;
    for (int i = 0; i < iterations; ++i) {
      if (prepare) prepare();
      const std::size_t before = test::AllocationCount();
      const long long t0 = now();
      work();
      elapsed += double(now() - t0) * 1e9 / double(frequency.QuadPart);
      allocations += test::AllocationCount() - before;
    }
    r.min = std::min(r.min, elapsed / iterations);
    total += elapsed;
    r.iterations += iterations;
  }
  r.mean = total / double(r.iterations);
  r.allocations = double(allocations) / double(r.iterations);
  return r;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The same without the timers' messages: between the refreshes measured,
// the lens's own refresh timer (a tick a second) would start refreshes of
// its own, and where one takes longer than a second (8K under Wine here:
// about 1.1 s) a tick is always due again and the pump never empties.
void PumpExceptTimers() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
         PeekMessageA(&msg, nullptr, WM_TIMER + 1, 0xFFFFFFFFu, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace
}  // namespace vz

int main(int argc, char** argv) {
  using namespace vz;
  const bool screenOnly = argc > 1 && std::strcmp(argv[1], "screen") == 0;
  std::vector<Result> results;
  BenchDesktop desktop(GetModuleHandleA(nullptr));
  Application application(desktop);
  application.SetTitle(design::kApplicationTitle);
  TrayIconRegistry trayIcons(desktop);
  auto form = std::make_unique<LensWindow>(application, trayIcons);
  form->EnterLensMode();
  form->SetBounds(100, 100, 900, 600);
  Pump();
  HWND hwnd = static_cast<Win32Window&>(form->Window()).Handle();
  const Size client = form->Window().ClientSize();
  std::fprintf(stderr, "client area %d x %d\n", client.width, client.height);

  if (screenOnly) {
    const Size screen = desktop.ScreenSize();
    const std::size_t screenBytes = std::size_t(screen.width) * screen.height * 4;
    std::vector<unsigned char> from(screenBytes, 1), to(screenBytes, 2);
    results.push_back(Measure("Memcpy/screen", 5, 5, [&] {
      std::memcpy(to.data(), from.data(), screenBytes);
      asm volatile("" : : "r"(to.data()) : "memory");
    }));
    desktop.refreshing = true;
    results.push_back(Measure(
        "Refresh/screen", 5, 3, [&] { form->RefreshTimerTicked(); }, [&] { PumpExceptTimers(); }));
    desktop.refreshing = false;
  }

  const std::size_t bytes = std::size_t(kLargestClient.width) * kLargestClient.height * 4;
  std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
  if (!screenOnly)
    results.push_back(Measure("Memcpy/client_largest", 10, 200, [&] {
      std::memcpy(to.data(), from.data(), bytes);
      asm volatile("" : : "r"(to.data()) : "memory");
    }));

  if (!screenOnly)
    results.push_back(Measure("Win32Paint/largest", 10, 20, [&] {
      InvalidateRect(hwnd, nullptr, FALSE);
      UpdateWindow(hwnd);
    }));

  // The clipboard by itself: a device-dependent bitmap of the client's size
  // made from 32-bit pixels and handed over.
  const Picture pixels(kLargestClient.width, kLargestClient.height);
  if (!screenOnly)
    results.push_back(Measure("ClipboardBare/largest", 5, 10, [&] {
      OpenClipboard(nullptr);
      EmptyClipboard();
      HDC screen = GetDC(nullptr);
      HBITMAP bitmap = CreateCompatibleBitmap(screen, pixels.Width(), pixels.Height());
      BITMAPINFO info{};
      info.bmiHeader = {
          sizeof(BITMAPINFOHEADER), pixels.Width(), -pixels.Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      SetDIBits(screen, bitmap, 0, UINT(pixels.Height()), pixels.Row(0), &info, DIB_RGB_COLORS);
      ReleaseDC(nullptr, screen);
      SetClipboardData(CF_BITMAP, bitmap);
      CloseClipboard();
    }));

  // The copy command; the lens comes back (untimed) before each. The
  // stay-in-front refresh is switched off for it: without the focus (a bare
  // display) the refresh's tick, with its wait, would run inside the command.
  const bool stayInFront = form->lensState.stayInFront;
  form->lensState.stayInFront = false;
  if (!screenOnly)
    results.push_back(Measure(
        "CopyCommand/largest", 5, 10, [&] { form->CopySelection(); },
        [&] {
          if (form->lensState.lensHidden) form->HideOrRestore();
          Pump();
        }));
  form->lensState.stayInFront = stayInFront;

  // The render of a move; the plain move is a memcpy in every build. Their
  // repetitions take turns, so that a drift of the machine's speed touches
  // each alike.
  if (!screenOnly) {
    struct Variant {
      const char* name;
      MoveRenderer move;
    };
    std::vector<Variant> moves;
    moves.push_back({"MoveRender/plain", MoveRenderer(false, false, std::nullopt)});
    moves.push_back({"MoveRender/film", MoveRenderer(true, false, std::nullopt)});
    moves.push_back({"MoveRender/inverted", MoveRenderer(false, true, std::nullopt)});
    moves.push_back({"MoveRender/film_inverted", MoveRenderer(true, true, std::nullopt)});
    moves.push_back({"MoveRender/film_portable", MoveRenderer(true, false, VectorBuild::Portable)});
    constexpr int kRounds = 15;
    std::vector<Result> turns;
    for (const Variant& v : moves) turns.push_back({v.name, 0, 0, 1e300, 0});
    for (int round = 0; round < kRounds; ++round)
      for (std::size_t i = 0; i < moves.size(); ++i) {
        MoveRenderer& move = moves[i].move;
        const Result r = Measure(moves[i].name, 1, 2000, [&] {
          asm volatile("" : : "r"(move.Step()) : "memory");
        });
        turns[i].min = std::min(turns[i].min, r.min);
        turns[i].mean += r.mean / kRounds;  // the rounds are alike in length
        turns[i].iterations += r.iterations;
      }
    results.insert(results.end(), turns.begin(), turns.end());
  }

  std::printf("{\n  \"context\": {\"executable\": \"win32_bench\"},\n  \"benchmarks\": [\n");
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Result& r = results[i];
    std::printf(
        "    {\"name\": \"%s\", \"iterations\": %lld, \"real_time\": %.1f, \"cpu_time\": %.1f, \"min_time\": "
        "%.1f, "
        "\"allocations_per_iteration\": %.2f, \"time_unit\": \"ns\"}%s\n",
        r.name.c_str(), r.iterations, r.mean, r.mean, r.min, r.allocations,
        i + 1 < results.size() ? "," : "");
  }
  std::printf("  ]\n}\n");
  form.reset();
  return 0;
}
