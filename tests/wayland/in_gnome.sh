# Inside the session's bus: GNOME Shell headless (mutter, with its own
# XWayland and a virtual monitor), its portal backend started by the bus;
# runs the script with the session's display names, then ends the shell.
set -uo pipefail
# The shell wants a system bus (logind's): an empty one of the session's own.
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/system_bus"
dbus-daemon --session --address="$DBUS_SYSTEM_BUS_ADDRESS" --nofork --nopidfile >"$SESSION_DIR/system_bus.log" 2>&1 3>&- &
system_bus=$!
# PipeWire and its session manager, which links a screen cast to its reader.
pipewire >"$SESSION_DIR/pipewire.log" 2>&1 3>&- &
pipewire_pid=$!
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.1; done
wireplumber >"$SESSION_DIR/wireplumber.log" 2>&1 3>&- &
wireplumber_pid=$!
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/system_bus" ] && break; sleep 0.1; done
gnome-shell --wayland --headless --virtual-monitor $((1280 * OUTPUT_SCALE))x$((800 * OUTPUT_SCALE)) \
  --wayland-display wayland-g >"$SESSION_DIR/shell.log" 2>&1 3>&- &
shell=$!
# GNOME Shell 43 can hang for good as it starts a program: the child it
# forks runs some of the shell's own code before it becomes the program,
# and waits there on a lock another of the shell's threads held at the fork;
# the shell waits on the child, and the whole desktop stands still (seen at
# start-up, about one start in six). A child still not a program of its own
# after a second or two is ended: the shell goes on, and only the start it
# asked for fails.
watch_stuck_children() {
  local seen="" now pid
  while kill -0 "$shell" 2>/dev/null; do
    now=""
    for pid in $(pgrep -P "$shell" -x gnome-shell); do
      now+=" $pid"
      if [[ " $seen " == *" $pid "* ]]; then
        kill -9 "$pid" 2>/dev/null
        echo "watch: ended the shell's child $pid, stuck before it became a program" >>"$SESSION_DIR/shell.log"
      fi
    done
    seen=$now
    sleep 1
  done
}
watch_stuck_children 3>&- &
started() {
  grep -q 'Using public X11 display' "$SESSION_DIR/shell.log" &&
    gdbus introspect --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
      >/dev/null 2>&1
}
for _ in $(seq 200); do started && break; kill -0 $shell 2>/dev/null || break; sleep 0.1; done
rc=0
if ! started; then
  { echo "FAIL: GNOME Shell did not start"; tail -20 "$SESSION_DIR/shell.log"; } >&3
  rc=1
else
  export WAYLAND_DISPLAY=wayland-g
  DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$SESSION_DIR/shell.log" | head -n 1)
  XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n 1)
  export DISPLAY XAUTHORITY
  # The portals the bus starts see the session.
  dbus-update-activation-environment DISPLAY XAUTHORITY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
    XDG_RUNTIME_DIR DBUS_SYSTEM_BUS_ADDRESS
  # The shell starts in its overview: closed, as a user leaves it.
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null
  bash "$@" >&3 2>&1 || rc=$?  # the test's own messages, apart from the desktop's
fi
kill -INT $shell 2>/dev/null
for _ in $(seq 50); do kill -0 $shell 2>/dev/null || break; sleep 0.1; done
kill $wireplumber_pid $pipewire_pid $system_bus 2>/dev/null
exit $rc
