#!/usr/bin/env bash
# The builds of a test run, one after another, in the background and at a
# low priority: they take the core the checks leave idle while those wait on
# X servers, Wine and desktops. Each build writes FOLDER/NAME.log, then
# FOLDER/NAME.rc with its exit status; a failed build does not stop the ones
# after it (the run stops at the stage that needs it).
#   scripts/build_ahead.sh FOLDER "NAME KIND [target...]"... (one word list a build)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
shift
for build in "$@"; do
  read -r name kind targets <<<"$build"
  rc=0
  # shellcheck disable=SC2086  # the targets are words
  nice -n 10 "$root/scripts/build.sh" "$kind" $targets >"$folder/$name.log" 2>&1 </dev/null || rc=$?
  echo "$rc" >"$folder/$name.rc"
done
