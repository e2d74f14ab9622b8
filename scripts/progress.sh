# Sourced by the scripts: a line when a long step starts and one when it ends,
# with how long it took.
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
  printf '== %s: done in %dm%02ds\n' "$_STEP_NAME" $((t / 60)) $((t % 60))
}
