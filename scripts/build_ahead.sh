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
# The processor time the finished builds have taken, in seconds, user and
# system, into SPENT: bash's `times` (its second line, the children's),
# written to a file by this shell itself (a subshell has children of its own).
spent() {
  times >"$folder/.times"
  SPENT=$(awk 'NR == 2 { for (i = 1; i <= NF; i++) { split($i, t, "m"); sub(/s$/, "", t[2]); s += t[1] * 60 + t[2] }
    printf "%.0f\n", s }' "$folder/.times")
}
for build in "$@"; do
  read -r name kind targets <<<"$build"
  rc=0
  spent
  before=$SPENT
  # shellcheck disable=SC2086  # the targets are words
  nice -n 10 "$root/scripts/build.sh" "$kind" $targets >"$folder/$name.log" 2>&1 </dev/null || rc=$?
  spent
  # (Before the status: a stage reads both once the status is there.)
  echo $((SPENT - before)) >"$folder/$name.cpu"
  echo "$rc" >"$folder/$name.rc"
done
