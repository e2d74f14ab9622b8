#!/usr/bin/env bash
# The builds of a test run, one after another, in the background and at a
# low priority: they take the core the checks leave idle while those wait on
# X servers, Wine and desktops. Each build writes FOLDER/NAME.log, then
# FOLDER/NAME.cpu with the processor seconds it took and FOLDER/NAME.rc with
# its exit status; a failed build does not stop the ones
# after it (the run stops at the stage that needs it).
#   scripts/build_ahead.sh FOLDER "NAME KIND [target...]"... (one word list a build)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
shift
# The processor time of the builds finished so far, in clock ticks: this
# shell's waited-for children's, user and system (/proc's stat, fields 16
# and 17; $$ is this shell in a subshell too).
ticks=$(getconf CLK_TCK)
children_ticks() {
  local stat
  read -ra stat <"/proc/$$/stat"
  echo $((stat[15] + stat[16]))
}
for build in "$@"; do
  read -r name kind targets <<<"$build"
  rc=0 before=$(children_ticks)
  # shellcheck disable=SC2086  # the targets are words
  nice -n 10 "$root/scripts/build.sh" "$kind" $targets >"$folder/$name.log" 2>&1 </dev/null || rc=$?
  # (Before the status: a stage reads both once the status is there.)
  echo $((($(children_ticks) - before) / ticks)) >"$folder/$name.cpu"
  echo "$rc" >"$folder/$name.rc"
done
