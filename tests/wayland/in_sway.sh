# Inside the session's bus: starts sway, runs the script with the session's
# display names, and ends sway (and with it XWayland and what it started).
set -uo pipefail
# PipeWire first: the wlroots portal will not start without it.
pipewire > "$SESSION_DIR/pipewire.log" 2>&1 3>&- &
pipewire_pid=$!
sway -c "$SESSION_DIR/sway.conf" > "$SESSION_DIR/sway.log" 2>&1 3>&- &
sway_pid=$!
for _ in $(seq 100); do [ -s "$SESSION_DIR/session.env" ] && break; sleep 0.1; done
if [ ! -s "$SESSION_DIR/session.env" ]; then
  { echo "FAIL: sway did not start"; tail -20 "$SESSION_DIR/sway.log"; } >&3
  kill $sway_pid 2>/dev/null
  exit 1
fi
source "$SESSION_DIR/session.env"
rc=0
bash "$@" >&3 2>&1 || rc=$?  # the test's own messages, apart from the desktop's
swaymsg exit >/dev/null 2>&1 || kill $sway_pid 2>/dev/null
wait $sway_pid 2>/dev/null
kill $pipewire_pid 2>/dev/null
exit $rc
