#!/usr/bin/env bash
# Sets up the machine and runs every test, stage by stage:
#   core       the core and the contract on the simulated desktop (native)
#   sanitize   the same core tests with address and undefined-behaviour sanitizers
#   fuzz       the fuzz target for about a minute
#   core32     the core tests as a 32-bit program (under qemu)
#   win64      the x86_64 Windows build under Wine: the core again, the
#              contract and the Win32 backend, end-to-end runs of the program
#   win32      the i686 release under the 32-bit Wine: a smoke run
#   qt         the Linux program (Qt backend) under Xvfb: the contract (also under openbox), end-to-end runs
#              (also under openbox, and on two screens)
#   scripts    the set-up's own helpers
# With stage names as arguments only those run (the set-up always does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/progress.sh"
bash "$root/scripts/setup.sh"
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(core sanitize fuzz core32 win64 win32 qt scripts)
total_t0=$(date +%s)

run_core() {
  "$root/scripts/build.sh" native core_tests conformance_tests
  step_start "core tests and the contract on the simulated desktop"
  (cd "$root/build/native" && ctest --output-on-failure)
  step_end
}

run_sanitize() {
  "$root/scripts/build.sh" sanitize core_tests conformance_tests
  step_start "core tests under the address and undefined-behaviour sanitizers"
  (cd "$root/build/sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure)
  step_end
}

run_fuzz() {
  "$root/scripts/build.sh" fuzz
  local corpus="$root/build/fuzz/corpus" seconds=${FUZZ_SECONDS:-60}
  mkdir -p "$corpus"
  step_start "fuzzing copies, mapping, caption, snapshot and encoders for ${seconds} s"
  # The inputs that once failed run first, every time, beside the growing corpus.
  (cd "$root/build/fuzz" && ./core_fuzz -max_total_time="$seconds" -print_final_stats=1 "$corpus" \
     "$root/tests/fuzz/regressions" 2>fuzz.log) || {
    tail -40 "$root/build/fuzz/fuzz.log" >&2
    echo "fuzz: a failing input is in build/fuzz/ (crash-*)" >&2
    return 1
  }
  grep -E '^stat::number_of_executed_units' "$root/build/fuzz/fuzz.log" | sed 's/^/fuzz: /'
  step_end
}

run_core32() {
  "$root/scripts/build.sh" native32 core_tests conformance_tests
  step_start "core tests as a 32-bit program under qemu"
  (cd "$root/build/native32" && ctest --output-on-failure)
  step_end
}

# A display and the Wine prefix for a stage, ended with it (or on failure).
wine_desktop_start() {
  source "$root/scripts/wine_env.sh"
  display_start
  trap 'full_drive_stop; wine_stop; display_stop' EXIT
  step_start "preparing the Wine prefix (a new one takes about 2 minutes)"
  wine_prepare "$root/build"
  step_end
}
wine_desktop_stop() {
  full_drive_stop
  wine_stop
  display_stop
  trap - EXIT
}

run_win64() {
  "$root/scripts/build.sh" win64 core_tests conformance_tests win32_tests clipboard_holder Vizzel other_program
  wine_desktop_start
  full_drive_start
  step_start "Windows tests under Wine: core, contract, Win32 backend, end-to-end"
  (cd "$root/build/win64" && ctest --output-on-failure)
  step_end
  wine_desktop_stop
}

# A small full drive for the fault drills: a 64 KiB tmpfs as drive F: of the
# Wine prefix. Without the right to mount, the drill is skipped (and said so).
FULL_DIR=
full_drive_start() {
  FULL_DIR="$root/build/win64/fulldrive"
  mkdir -p "$FULL_DIR"
  if mountpoint -q "$FULL_DIR" || mount -t tmpfs -o size=64k tmpfs "$FULL_DIR"; then
    ln -sfn "$FULL_DIR" "$WINEPREFIX/dosdevices/f:"
    export FULL_DRIVE=F:
  else
    echo "test: could not mount a small tmpfs; the full-drive drill is skipped"
    FULL_DIR=
  fi
}
full_drive_stop() {
  [ -n "$FULL_DIR" ] || return 0
  rm -f "$WINEPREFIX/dosdevices/f:"
  umount "$FULL_DIR" 2>/dev/null || true
  unset FULL_DRIVE
  FULL_DIR=
}

run_win32() {
  "$root/scripts/build.sh" win32 Vizzel
  "$root/scripts/build.sh" win64 Vizzel
  step_start "version resource and manifest of both executables"
  bash "$root/tests/scripts/resources_test.sh" "$root/build/win32/platform/win32/Vizzel.exe" \
    "$root/build/win64/platform/win32/Vizzel.exe"
  step_end
  wine_desktop_start
  step_start "smoke run of the i686 release under the 32-bit Wine (emulated: minutes)"
  VIZZEL_EXE="$root/build/win32/platform/win32/Vizzel.exe" SCREENSHOTS="$root/build/win32/screenshots" \
    bash "$root/tests/e2e/smoke32.sh"
  step_end
  wine_desktop_stop
}

run_qt() {
  "$root/scripts/build.sh" native conformance_tests_qt qt_backend_tests vizzel
  source "$root/scripts/wine_env.sh"
  display_start
  trap 'window_manager_stop; display_stop' EXIT
  step_start "the window-system contract on the Qt backend, no window manager"
  "$root/build/native/tests/conformance_tests_qt"
  step_end
  step_start "the Qt backend's own tests (screen shot, texts, icon clicks, whose window is in front)"
  "$root/build/native/tests/qt_backend_tests"
  step_end
  step_start "the window-system contract on the Qt backend under openbox (frames drawn)"
  window_manager_start
  "$root/build/native/tests/conformance_tests_qt"
  window_manager_stop
  step_end
  local run
  for run in about_and_move film_and_round_lens save_bmp save_faults tray_restore; do
    step_start "the Linux program end to end: ${run//_/ }"
    VIZZEL_EXE="$root/build/native/platform/qt/vizzel" SCREENSHOTS="$root/build/native/screenshots" \
      bash "$root/tests/e2e/native_$run.sh"
    step_end
  done
  window_manager_start
  step_start "the Linux program end to end under openbox: the frame, a move, ２倍 and F2, drags by the title bar and the frame"
  VIZZEL_EXE="$root/build/native/platform/qt/vizzel" SCREENSHOTS="$root/build/native/screenshots" \
    bash "$root/tests/e2e/native_under_openbox.sh"
  step_end
  step_start "the Linux program end to end under openbox: the stay-in-front refresh"
  VIZZEL_EXE="$root/build/native/platform/qt/vizzel" SCREENSHOTS="$root/build/native/screenshots" \
    bash "$root/tests/e2e/native_stay_in_front.sh"
  step_end
  window_manager_stop
  display_stop
  XVFB_SCREEN=2560x800x24 display_start
  step_start "the Linux program end to end on two screens, the primary on the right"
  VIZZEL_EXE="$root/build/native/platform/qt/vizzel" SCREENSHOTS="$root/build/native/screenshots" \
    bash "$root/tests/e2e/native_two_screens.sh"
  step_end
  display_stop
  trap - EXIT
}

run_scripts() {
  step_start "set-up helpers"
  bash "$root/tests/scripts/apt_sources_test.sh"
  step_end
}

for stage in "${stages[@]}"; do
  case "$stage" in
    core|sanitize|fuzz|core32|win64|win32|qt|scripts) "run_$stage" ;;
    *) echo "test: unknown stage $stage" >&2; exit 2 ;;
  esac
done
t=$(( $(date +%s) - total_t0 ))
printf '== all stages passed (%s) in %dm%02ds\n' "${stages[*]}" $((t / 60)) $((t % 60))
