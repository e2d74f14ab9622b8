# The stages of the test command (scripts/test.sh sources this file): each
# stage's builds (STAGE_BUILDS: made ahead by the command, and waited for
# before the stage runs) and its checks, in run_STAGE. The command's helpers
# are at hand: check, skipped, ctest_in, STAGE_CLEANUP (what ends the
# stage's displays and servers when the run stops in it).
declare -A STAGE_BUILDS=()

STAGE_BUILDS[core]=native
run_core() {
  check "core tests and the contract on the simulated desktop" ctest_in "$root/build/native"
}

STAGE_BUILDS[sanitize]=sanitize
run_sanitize() {
  # (Two at a time: the run's last check, with a core to spare.)
  check "core tests under the address and undefined-behaviour sanitizers" \
    ctest_in "$root/build/sanitize" CTEST_PARALLEL_LEVEL=2 ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
}

fuzz_for() {  # seconds
  local corpus="$root/build/fuzz/corpus"
  mkdir -p "$corpus"
  # The inputs that once failed run first, every time, beside the growing corpus.
  # (At the builds' priority: its minute is fixed, and the builds after it
  # are the run's longest chain.)
  (cd "$root/build/fuzz" && nice -n 10 ./core_fuzz -max_total_time="$1" -print_final_stats=1 "$corpus" \
     "$root/tests/fuzz/regressions" 2>fuzz.log) || {
    tail -40 "$root/build/fuzz/fuzz.log" >&2
    echo "fuzz: a failing input is in build/fuzz/ (crash-*)" >&2
    return 1
  }
  grep -E '^stat::number_of_executed_units' "$root/build/fuzz/fuzz.log" | sed 's/^/fuzz: /'
}
STAGE_BUILDS[fuzz]=fuzz
run_fuzz() {
  local seconds=${FUZZ_SECONDS:-60}
  check "fuzzing copies, mapping, caption, snapshot and encoders for ${seconds} s" fuzz_for "$seconds"
}

STAGE_BUILDS[core32]=native32
run_core32() {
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

STAGE_BUILDS[win64]="win64 wine32"
run_win64() {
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

STAGE_BUILDS[win32]="win32 win64 wine32"
run_win32() {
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
STAGE_BUILDS[qt]=qt
run_qt() {
  source "$root/scripts/display.sh"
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
STAGE_BUILDS[wayland]=qt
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
STAGE_BUILDS[desktops]=qt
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
STAGE_BUILDS[package]="win64 win32 deb wine32"
run_package() {
  check "the packages made (scripts/package.sh)" bash "$root/scripts/package.sh"
  check "the packages' names, contents and versions; lintian and the desktop-file checkers" \
    bash "$root/tests/package/contents.sh"
  source "$root/scripts/wine_env.sh"
  display_start
  STAGE_CLEANUP='wine_stop; display_stop'
  step_start "preparing the installer's own Wine prefix (a copy of a new one as it was made)"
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

STAGE_BUILDS[scripts]=""
run_scripts() {
  check "set-up helpers" bash "$root/tests/scripts/apt_sources_test.sh"
}
