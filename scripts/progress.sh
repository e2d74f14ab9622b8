# Sourced by the scripts: a line when a long step starts and one when it ends,
# with how long it took, and, in a test run (RUN_STARTED set, in seconds of
# the epoch), when in the run it ended: the lanes' steps interleave, and
# that shows which of them the run waited for.
#   step_start "what"   ...   step_end
_STEP_NAME=
_STEP_T0=0
step_start() {
  _STEP_NAME=$1
  _STEP_T0=$(date +%s)
  echo "== $_STEP_NAME ..."
}
step_end() {
  local t=$(( $(date +%s) - _STEP_T0 ))
  local at=
  if [ -n "${RUN_STARTED:-}" ]; then
    at=$(( $(date +%s) - RUN_STARTED ))
    at=$(printf ' (at %dm%02ds)' $((at / 60)) $((at % 60)))
  fi
  printf '== %s: done in %dm%02ds%s\n' "$_STEP_NAME" $((t / 60)) $((t % 60)) "$at"
}
