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
#              (also under openbox, on two screens, and with no shared memory)
#   wayland    the Linux program on a headless Wayland desktop (sway, as the
#              tests' own user): shots through the desktop's portal
#   desktops   the same on headless GNOME and KDE Plasma through their own portals
#   scripts    the set-up's own helpers
# With stage names as arguments only those run (the set-up always does).
# Every build is made ahead in the background while the checks wait on X
# servers, Wine and desktops; wayland and desktops run beside the other
# stages, and so do fuzz, sanitize and core32, their output shown whole when
# they are done.
# Every check runs on X servers and in folders of its own (under build/) and
# leaves the machine as it found it. The last line counts the checks:
# "checks: N passed, N failed, N skipped"; a skipped check (a drill that
# could not run here) fails the run when CI is set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/progress.sh"
bash "$root/scripts/setup.sh"
# What the programs under test keep in temporary and run-time folders (Wine's
# server socket, Qt's run-time folder, ImageMagick's scratch files) stays
# under build/ too.
export TMPDIR="$root/build/tmp" XDG_RUNTIME_DIR="$root/build/runtime"
mkdir -p "$TMPDIR" "$XDG_RUNTIME_DIR"
chmod 700 "$TMPDIR" "$XDG_RUNTIME_DIR"
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(core qt wayland desktops fuzz win64 sanitize core32 win32 package scripts)
# The stages that run beside the others, in lanes of their own, one stage
# after another in each: the Wayland sessions as the tests' own user (no X
# server, Wine prefix or folder of the other stages); and the core tests that
# need no display: the fuzzer, which keeps one core busy for its minute
# while the other lanes mostly wait, then the sanitizers' and the 32-bit run.
LANES=("wayland desktops" "fuzz sanitize core32")
total_t0=$(date +%s)

# The builds the stages need, by name: the kind (scripts/build.sh), then the
# targets. wine32 is the module every new Wine prefix starts the 32-bit Wine
# with; the stages use the one built here (WINE32_ADDRESS_SPACE) and never
# build it themselves, as a build folder takes one build at a time.
export WINE32_ADDRESS_SPACE="$root/build/native32/tests/wine32_address_space.so"
declare -A BUILD=(
  [native]="native core_tests conformance_tests cast_frame_tests"
  [sanitize]="sanitize core_tests conformance_tests cast_frame_tests"
  [fuzz]="fuzz"
  [native32]="native32 core_tests conformance_tests cast_frame_tests wine32_address_space"
  [wine32]="native32 wine32_address_space"
  [win64]="win64 core_tests conformance_tests win32_tests clipboard_holder Vizzel other_program"
  [win32]="win32 Vizzel"
  [deb]="deb"
  [qt]="native conformance_tests_qt qt_backend_tests portal_request_tests vizzel pattern_window fake_screenshot_portal \
fake_status_notifier_watcher portal_picture record_screen desktop_keys"
)
stage_builds() {  # stage
  case $1 in
    core) echo native ;;
    sanitize|fuzz) echo "$1" ;;
    win64) echo win64 wine32 ;;
    core32) echo native32 ;;
    win32) echo win32 win64 native32 ;;
    qt|wayland|desktops) echo qt ;;
    package) echo win64 win32 deb wine32 ;;
  esac
}
# Every build of the run is made ahead, in the background, in the order the
# checks need them (scripts/build_ahead.sh); a stage waits for its own. Two
# builds never run at once, and a build never runs in a folder a stage is
# building in.
AHEAD="$root/build/ahead" AHEAD_PID=
builds_ahead_start() {
  local needed=() order=() stage name builds=()
  for stage in "${stages[@]}"; do needed+=($(stage_builds "$stage")); done
  # Those the first checks wait for first, then those of the stages in the
  # foreground in their order; the sanitizers' last (their lane has the
  # fuzzer's minute to wait through first).
  for name in native qt fuzz wine32 win64 native32 win32 deb sanitize; do
    [[ " ${needed[*]} " != *" $name "* ]] || order+=("$name")
  done
  [ ${#order[@]} -gt 1 ] || return 0
  for name in "${order[@]}"; do builds+=("$name ${BUILD[$name]}"); done
  rm -rf "$AHEAD"
  mkdir -p "$AHEAD"
  setsid bash "$root/scripts/build_ahead.sh" "$AHEAD" "${builds[@]}" &
  AHEAD_PID=$!
}
build_for() {  # build name...
  local name rc
  for name in "$@"; do
    if [ -z "$AHEAD_PID" ]; then
      # shellcheck disable=SC2086  # the kind and its targets are words
      "$root/scripts/build.sh" ${BUILD[$name]}
      continue
    fi
    if [ ! -f "$AHEAD/$name.rc" ]; then
      step_start "waiting for the build ahead: $name"
      until [ -f "$AHEAD/$name.rc" ]; do
        kill -0 "$AHEAD_PID" 2>/dev/null || [ -f "$AHEAD/$name.rc" ] || {
          echo "build: the builds ahead ended before $name" >&2
          exit 1
        }
        sleep 0.5
      done
      step_end
    fi
    rc=$(cat "$AHEAD/$name.rc")
    if [ "$rc" != 0 ]; then
      cat "$AHEAD/$name.log" >&2
      echo "build: $name failed (above)" >&2
      exit 1
    fi
    # (Its time said once, where it is first used.)
    [ -z "${AHEAD_TOLD[$name]:-}" ] || continue
    AHEAD_TOLD[$name]=1
    grep -a '^== building .*: done in' "$AHEAD/$name.log" | sed 's/^== /== (ahead) /' || true
  done
}
declare -A AHEAD_TOLD=()

PASSED=0 FAILED=0 SKIPPED=0
STAGE_CLEANUP=:
on_exit() {
  local rc=$?
  eval "$STAGE_CLEANUP" || true
  [ -z "$AHEAD_PID" ] || kill -- -"$AHEAD_PID" 2>/dev/null || true
  lane_stop
  [ $rc = 0 ] || [ $FAILED -gt 0 ] || FAILED=1  # a build or set-up step that failed
  echo "checks: $PASSED passed, $FAILED failed, $SKIPPED skipped"
}
trap on_exit EXIT

# A check that could not run here: counted apart, and a failure under CI,
# where every drill must run.
skipped() {  # what
  if [ -n "${CI:-}" ]; then
    echo "== $1: skipped, which fails the run under CI" >&2
    FAILED=$((FAILED + 1))
    exit 1
  fi
  echo "== $1: skipped"
  SKIPPED=$((SKIPPED + 1))
}
# One check: its start and end lines with its time, and its count. The
# command is a program or script (exit 77: it could not run here).
check() {  # what command...
  local what=$1 rc=0
  shift
  step_start "$what"
  "$@" || rc=$?
  case $rc in
    0) PASSED=$((PASSED + 1)); step_end ;;
    77) skipped "$what" ;;
    *) FAILED=$((FAILED + 1)); echo "== $what: FAILED (exit $rc)" >&2; exit 1 ;;
  esac
}
ctest_in() {  # build folder [environment...]
  local dir=$1
  shift
  (cd "$dir" && env "$@" ctest --output-on-failure)
}

run_core() {
  build_for native
  check "core tests and the contract on the simulated desktop" ctest_in "$root/build/native"
}

run_sanitize() {
  build_for sanitize
  check "core tests under the address and undefined-behaviour sanitizers" \
    ctest_in "$root/build/sanitize" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
}

fuzz_for() {  # seconds
  local corpus="$root/build/fuzz/corpus"
  mkdir -p "$corpus"
  # The inputs that once failed run first, every time, beside the growing corpus.
  (cd "$root/build/fuzz" && ./core_fuzz -max_total_time="$1" -print_final_stats=1 "$corpus" \
     "$root/tests/fuzz/regressions" 2>fuzz.log) || {
    tail -40 "$root/build/fuzz/fuzz.log" >&2
    echo "fuzz: a failing input is in build/fuzz/ (crash-*)" >&2
    return 1
  }
  grep -E '^stat::number_of_executed_units' "$root/build/fuzz/fuzz.log" | sed 's/^/fuzz: /'
}
run_fuzz() {
  build_for fuzz
  local seconds=${FUZZ_SECONDS:-60}
  check "fuzzing copies, mapping, caption, snapshot and encoders for ${seconds} s" fuzz_for "$seconds"
}

run_core32() {
  build_for native32
  check "core tests as a 32-bit program under qemu" ctest_in "$root/build/native32"
}

# A private display and the Wine prefix for a stage, ended with it (or on failure).
wine_desktop_start() {
  source "$root/scripts/wine_env.sh"
  display_start
  STAGE_CLEANUP='full_drive_stop; wine_stop; display_stop'
  step_start "preparing the Wine prefix (a new one takes about half a minute)"
  wine_prepare "$root/build"
  step_end
}
wine_desktop_stop() {
  full_drive_stop
  wine_stop
  display_stop
  STAGE_CLEANUP=:
}

run_win64() {
  build_for win64 wine32
  wine_desktop_start
  full_drive_start
  check "Windows tests under Wine: core, contract, Win32 backend, end-to-end" ctest_in "$root/build/win64"
  wine_desktop_stop
}

# A small full drive for the fault drills: a 64 KiB tmpfs as drive F: of the
# Wine prefix. Without the right to mount, the drill is skipped (and counted so).
FULL_DIR=
full_drive_start() {
  FULL_DIR="$root/build/win64/fulldrive"
  mkdir -p "$FULL_DIR"
  if mountpoint -q "$FULL_DIR" || mount -t tmpfs -o size=64k tmpfs "$FULL_DIR"; then
    ln -sfn "$FULL_DIR" "$WINEPREFIX/dosdevices/f:"
    export FULL_DRIVE=F:
  else
    FULL_DIR=
    skipped "the full-drive drill of the Win32 backend (could not mount a small tmpfs)"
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
  build_for win32 win64 native32
  check "version resource and manifest of both executables" \
    bash "$root/tests/scripts/resources_test.sh" "$root/build/win32/platform/win32/Vizzel.exe" \
    "$root/build/win64/platform/win32/Vizzel.exe"
  wine_desktop_start
  check "smoke run of the i686 release under the 32-bit Wine (emulated)" \
    env VIZZEL_EXE="$root/build/win32/platform/win32/Vizzel.exe" SCREENSHOTS="$root/build/win32/screenshots" \
    bash "$root/tests/e2e/smoke32.sh"
  wine_desktop_stop
}

native_e2e() {  # what script
  check "the Linux program end to end: $1" \
    env VIZZEL_EXE="$root/build/native/platform/qt/vizzel" SCREENSHOTS="$root/build/native/screenshots" \
    bash "$root/tests/e2e/native_$2.sh"
}
run_qt() {
  build_for qt
  source "$root/scripts/wine_env.sh"  # the display helpers; no Wine runs here
  display_start
  STAGE_CLEANUP='window_manager_stop; display_stop'
  check "the window-system contract on the Qt backend, no window manager" \
    "$root/build/native/tests/conformance_tests_qt"
  check "the Qt backend's own tests (screen shot, texts, icon clicks, whose window is in front)" \
    "$root/build/native/tests/qt_backend_tests"
  check "a portal's requests against a portal of the tests' own: late answers, a call accepted late, requests open at the end" \
    dbus-run-session -- "$root/build/native/tests/portal_request_tests"
  window_manager_start
  check "the window-system contract on the Qt backend under openbox (frames drawn)" \
    "$root/build/native/tests/conformance_tests_qt"
  window_manager_stop
  local run
  for run in about_and_move film_and_round_lens save_bmp save_faults tray_restore; do
    native_e2e "${run//_/ }" "$run"
  done
  native_e2e "the compact lens's shape while a window manager starts and ends" shape_and_window_manager
  window_manager_start
  native_e2e "under openbox: the frame, a move, ２倍 and F2, drags by the title bar and the frame" under_openbox
  native_e2e "under openbox: the stay-in-front refresh" stay_in_front
  native_e2e "under openbox with no notification area: hidden as a minimised window, back from the taskbar" no_tray
  window_manager_stop
  display_stop
  XVFB_SCREEN=2560x800x24 display_start
  native_e2e "on two screens, the primary on the right" two_screens
  display_stop
  # As over a network: no memory shared with the X server, so the shot comes
  # over the connection and the lens is painted through Qt's own image.
  XVFB_ARGS="-extension MIT-SHM" display_start
  native_e2e "on a display with no shared memory" about_and_move
  display_stop
  native_e2e "when its X server goes away (a display of its own)" lost_display
  native_e2e "on the second screen of an X display (a display of its own)" second_x_screen
  STAGE_CLEANUP=:
}

# The Linux program on a Wayland desktop: each run in a headless session of
# its own (sway, GNOME Shell or KDE Plasma's KWin), run as the tests' own
# user (the compositors will not run as root). That user must reach the
# programs and scripts and write the session's folder; where the checkout
# lies in a folder closed to others (a home folder), they are copied to a
# folder of the stage's own in /tmp, removed after it, and the sessions'
# screenshots and logs brought back to build/wayland/STAGE.
WAYLAND_USER=vizzel-wayland
wayland_prepare() {  # stage helper...
  local stage=$1
  shift
  build_for qt
  base=$root helpers="$root/build/native/tests/wayland" exe="$root/build/native/platform/qt/vizzel" results="$root/build/wayland/$stage"
  rm -rf "$results"
  mkdir -p "$results"
  if ! runuser -u "$WAYLAND_USER" -- test -x "$exe" -a -r "$root/tests/e2e/lib.sh" -a -x "$results"; then
    local temp helper
    temp=$(mktemp -d /tmp/vizzel-wayland.XXXXXX)
    chmod 755 "$temp"
    mkdir -p "$temp/tests" "$temp/results" "$temp/bin"
    cp -r "$root/tests/wayland" "$root/tests/e2e" "$temp/tests/"
    cp "$exe" "$temp/bin/"
    for helper in "$@"; do cp "$helpers/$helper" "$temp/bin/"; done
    base=$temp helpers="$temp/bin" exe="$temp/bin/vizzel"
    STAGE_CLEANUP="cp -r '$temp/results/.' '$results/' 2>/dev/null; rm -rf '$temp'"
    results=$temp/results
  fi
}
session() {  # what session desktop scale script
  check "$1" env SESSION_DIR="$results/$2" VIZZEL_EXE="$exe" HELPERS="$helpers" \
    WAYLAND_TEST_USER="$WAYLAND_USER" bash "$base/tests/wayland/session.sh" "$3" "$4" "$base/tests/wayland/$5"
}
run_wayland() {
  local base helpers exe results
  wayland_prepare wayland pattern_window fake_screenshot_portal fake_status_notifier_watcher
  session "on a Wayland desktop (sway): a Wayland program's window in the lens through the portal" scale1 sway 1 \
    portal_shot.sh
  session "on a Wayland desktop with the output at scale 2" scale2 sway 2 portal_shot.sh
  session "on a Wayland desktop: the portal refuses, cancels, does not answer, gives a larger image" answers sway 1 \
    portal_answers.sh
  session "on a Wayland desktop: a refused shot keeps the mirror; the icon's menu waits for the portal" \
    commands sway 1 commands_during_capture.sh
  eval "$STAGE_CLEANUP"
  STAGE_CLEANUP=:
}

# The desktops most people run, headless, with their own portals.
run_desktops() {
  local base helpers exe results
  wayland_prepare desktops pattern_window portal_picture record_screen desktop_keys
  session "on GNOME (headless): actual size, a move, ２倍 and F2 against the portal's own picture, the refresh \
through a screen cast with no flash, the copy, a refused shot, an unanswered question" gnome gnome 1 on_desktop.sh
  session "on KDE Plasma (headless): actual size, a move, ２倍 and F2 against the portal's own picture, the refresh, \
the copy, a mirror kept through a refused shot" kde kde 1 on_desktop.sh
  eval "$STAGE_CLEANUP"
  STAGE_CLEANUP=:
}

# What a user downloads: the packages made as scripts/package.sh makes them,
# then checked, installed and removed as users do.
run_package() {
  build_for win64 win32 deb wine32
  check "the packages made (scripts/package.sh)" bash "$root/scripts/package.sh"
  check "the packages' names, contents and versions; lintian and the desktop-file checkers" \
    bash "$root/tests/package/contents.sh"
  source "$root/scripts/wine_env.sh"
  display_start
  STAGE_CLEANUP='wine_stop; display_stop'
  step_start "preparing the installer's own Wine prefix (a new one takes about half a minute)"
  wine_prepare "$root/build/package"
  step_end
  check "the Windows installer under Wine: install, over an older one, shortcut, entry, uninstall" \
    bash "$root/tests/package/wine_installer.sh"
  wine_stop
  check "the Debian package in a fresh Debian 12 root: install, start from its desktop entry, purge" \
    bash "$root/tests/package/fresh_root.sh"
  display_stop
  STAGE_CLEANUP=:
}

run_scripts() {
  check "set-up helpers" bash "$root/tests/scripts/apt_sources_test.sh"
}

for stage in "${stages[@]}"; do
  case "$stage" in
    core|sanitize|fuzz|core32|win64|win32|qt|wayland|desktops|package|scripts) ;;
    *) echo "test: unknown stage $stage" >&2; exit 2 ;;
  esac
done
builds_ahead_start

# The lanes beside the others run in the background, each lane's output
# kept in a log of its own and shown whole as soon as it is done (or the run
# ends), with its checks counted in; a failed stage stops the run there.
# (Stages of one lane alone, or of none, run one after another.)
lanes=() ahead=()
for lane in "${LANES[@]}"; do
  mine=()
  for stage in $lane; do [[ " ${stages[*]} " != *" $stage "* ]] || mine+=("$stage"); done
  [ ${#mine[@]} -eq 0 ] || lanes+=("${mine[*]}")
done
for stage in "${stages[@]}"; do
  [[ " ${LANES[*]} " == *" $stage "* ]] || ahead+=("$stage")
done
[ ${#ahead[@]} -gt 0 ] && [ ${#lanes[@]} -gt 0 ] || { ahead=("${stages[@]}"); lanes=(); }
LANE="$root/build/lane" LANE_PIDS=()
lanes_start() {
  local i
  rm -rf "$LANE"
  for i in "${!lanes[@]}"; do
    mkdir -p "$LANE/$i"
    echo "== ${lanes[i]}: run beside the others; shown when done"
    (
      PASSED=0 FAILED=0 SKIPPED=0 STAGE_CLEANUP=:
      trap 'eval "$STAGE_CLEANUP" || true; echo "$PASSED $FAILED $SKIPPED" >"$LANE/'"$i"'/counts"' EXIT
      for stage in ${lanes[i]}; do "run_$stage"; done
    ) >"$LANE/$i/log" 2>&1 </dev/null &
    LANE_PIDS[i]=$!
  done
}
lane_collect() {  # [wait]: those done, or all of them, in turn
  local i rc passed failed skipped
  for i in "${!LANE_PIDS[@]}"; do
    [ "${1:-}" = wait ] || ! kill -0 "${LANE_PIDS[i]}" 2>/dev/null || continue
    rc=0
    wait "${LANE_PIDS[i]}" || rc=$?
    unset 'LANE_PIDS[i]'
    cat "$LANE/$i/log"
    read -r passed failed skipped <"$LANE/$i/counts" || { passed=0 failed=1 skipped=0; }
    PASSED=$((PASSED + passed)) FAILED=$((FAILED + failed)) SKIPPED=$((SKIPPED + skipped))
    [ $rc = 0 ] || exit 1
    echo "== ${lanes[i]}: done"
  done
}
lane_stop() {  # the run ends early: each lane's own cleanup runs as it ends
  local i
  for i in "${!LANE_PIDS[@]}"; do
    echo "== waiting for ${lanes[i]} to end" >&2
    wait "${LANE_PIDS[i]}" 2>/dev/null || true
    cat "$LANE/$i/log" >&2
  done
  LANE_PIDS=()
}
[ ${#lanes[@]} -eq 0 ] || lanes_start
for stage in "${ahead[@]}"; do
  "run_$stage"
  lane_collect
done
lane_collect wait
t=$(( $(date +%s) - total_t0 ))
if [ $SKIPPED = 0 ]; then outcome=passed; else outcome="ran, $SKIPPED check(s) skipped,"; fi
printf '== all stages %s (%s) in %dm%02ds\n' "$outcome" "${stages[*]}" $((t / 60)) $((t % 60))
