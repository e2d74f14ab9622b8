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
export RUN_STARTED=${RUN_STARTED:-$(date +%s)}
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
# while the other lanes mostly wait, then the 32-bit and the sanitizers' run
# (their builds are the last two).
LANES=("wayland desktops" "fuzz core32 sanitize")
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
stage_builds() { echo "${STAGE_BUILDS[$1]:-}"; }  # stage
# Every build of the run is made ahead, in the background, in the order the
# checks need them (scripts/build_ahead.sh); a stage waits for its own. Two
# builds never run at once, and a build never runs in a folder a stage is
# building in.
AHEAD="$root/build/ahead" AHEAD_PID=
builds_ahead_start() {
  local needed=() order=() stage name builds=()
  for stage in "${stages[@]}"; do needed+=($(stage_builds "$stage")); done
  # Those the first checks wait for first, then those of the stages in the
  # foreground in their order; the 32-bit core tests' and the sanitizers'
  # last (their lane has the fuzzer's minute to wait through first).
  for name in native qt fuzz wine32 win64 win32 deb native32 sanitize; do
    [[ " ${needed[*]} " != *" $name "* ]] || order+=("$name")
  done
  # (One build too: two lanes may need it at once, and ninja takes one run
  # a folder.)
  [ ${#order[@]} -gt 0 ] || return 0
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
    echo "== (ahead) $name: $(cat "$AHEAD/$name.cpu" 2>/dev/null || echo ?) s of processor time"
  done
}
declare -A AHEAD_TOLD=()
# The package stage's bare Debian root (tests/package/bare_root.sh), made
# ahead in the background as well (downloads and unpacking), at the lowest
# priority, from the start of the Wine stage: started with the run, it held
# up the first builds, which every stage waits for, by half a minute even
# so (its disk writes beside theirs).
ROOT_AHEAD_PID=
bare_root_ahead_start() {
  [[ " ${stages[*]} " == *" package "* ]] || return 0
  [ ! -f "$root/build/package/cache/bookworm-minbase.tar" ] || return 0
  mkdir -p "$root/build/package"
  setsid nice -n 19 ionice -c 3 bash "$root/tests/package/bare_root.sh" >"$root/build/package/bare-root-ahead.log" 2>&1 \
    </dev/null &
  ROOT_AHEAD_PID=$!
}

PASSED=0 FAILED=0 SKIPPED=0
STAGE_CLEANUP=:
on_exit() {
  local rc=$?
  eval "$STAGE_CLEANUP" || true
  [ -z "$AHEAD_PID" ] || kill -- -"$AHEAD_PID" 2>/dev/null || true
  if [ -n "$ROOT_AHEAD_PID" ]; then
    kill -- -"$ROOT_AHEAD_PID" 2>/dev/null || true
    wait "$ROOT_AHEAD_PID" 2>/dev/null || true  # (its folder let go and removed)
  fi
  ! declare -F lane_stop >/dev/null || lane_stop  # (not yet defined when a stage name is wrong)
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

source "$root/scripts/test_stages.sh"
run_stage() {  # stage: its builds waited for, then its checks
  # shellcheck disable=SC2046  # the builds are words
  build_for $(stage_builds "$1")
  "run_$1"
}

for stage in "${stages[@]}"; do
  declare -F "run_$stage" >/dev/null || { echo "test: unknown stage $stage" >&2; exit 2; }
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
      for stage in ${lanes[i]}; do run_stage "$stage"; done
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
  [ "$stage" != win64 ] || bare_root_ahead_start
  run_stage "$stage"
  lane_collect
done
lane_collect wait
t=$(( $(date +%s) - total_t0 ))
if [ $SKIPPED = 0 ]; then outcome=passed; else outcome="ran, $SKIPPED check(s) skipped,"; fi
printf '== all stages %s (%s) in %dm%02ds\n' "$outcome" "${stages[*]}" $((t / 60)) $((t % 60))
