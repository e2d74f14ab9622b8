# Runs a test script inside a headless Wayland desktop, on a session bus of
# its own: sway (wlroots, its headless back end, software rendering) with
# XWayland, PipeWire and the desktop portals; or GNOME Shell (mutter) or KDE
# Plasma's KWin, each headless with its own XWayland and its real portal
# backend. The compositors will not run as root, so the session runs as the
# unprivileged user the set-up made; everything it writes stays in a folder
# of the run under build/, its home included.
#   session.sh DESKTOP OUTPUT_SCALE SCRIPT [ARGS...]   (DESKTOP: sway, gnome or kde)
# Environment: WAYLAND_TEST_USER, SESSION_DIR (made afresh), and what the
# script needs (VIZZEL_EXE, HELPERS), passed on.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
desktop=$1 scale=$2 script=$3
shift 3
case "$desktop" in
  sway) current=sway ;;
  gnome) current=GNOME ;;
  kde) current=KDE ;;
  *) echo "session: no desktop $desktop" >&2; exit 2 ;;
esac
user=${WAYLAND_TEST_USER:-vizzel-wayland}
id "$user" >/dev/null 2>&1 || { echo "session: no user $user (the set-up makes it)" >&2; exit 1; }
{ findmnt -rn -o TARGET | grep -F "$SESSION_DIR/" || true; } | while read -r mounted; do umount -l "$mounted"; done
rm -rf "$SESSION_DIR"
mkdir -p "$SESSION_DIR/runtime" "$SESSION_DIR/screenshots" "$SESSION_DIR/home"
# sway's own settings.
write_sway_config() {
  cat > "$SESSION_DIR/sway.conf" <<CONF
xwayland force
output HEADLESS-1 resolution $((1280 * scale))x$((800 * scale)) scale $scale bg #3366cc solid_color
default_border none
default_floating_border none
focus_follows_mouse no
# A window that asks for the keyboard gets it (the lens back from its
# refresh, a notification icon's menu), as on the desktops people use.
focus_on_window_activation focus
# The lens floats, as on any desktop where it is used.
for_window [class="vizzel"] floating enable
# The portals started by the bus see the session.
exec dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XDG_CURRENT_DESKTOP XDG_RUNTIME_DIR XDG_SESSION_TYPE
exec sh -c 'echo "export DISPLAY=\$DISPLAY WAYLAND_DISPLAY=\$WAYLAND_DISPLAY SWAYSOCK=\$SWAYSOCK" > "$SESSION_DIR/session.env"'
CONF
}
[ "$desktop" != sway ] || write_sway_config
chown -R "$user" "$SESSION_DIR"
chmod 700 "$SESSION_DIR/runtime"
# The session gets only what it needs: no display, bus or folders of the
# caller. It runs in a session (setsid) of its own, so that whatever is left
# of it at the end (the portals the bus started, say) is found and ended,
# and nothing else of the same user (another checkout's run).
setsid --wait bash -c 'echo $$ > "$0"; exec "$@"' "$SESSION_DIR/session.id" \
  runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$SESSION_DIR/home" LANG=ja_JP.UTF-8 \
  XDG_RUNTIME_DIR="$SESSION_DIR/runtime" TMPDIR="$SESSION_DIR" XDG_CURRENT_DESKTOP="$current" XDG_SESSION_TYPE=wayland \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  SESSION_DIR="$SESSION_DIR" SCREENSHOTS="$SESSION_DIR/screenshots" OUTPUT_SCALE="$scale" \
  VIZZEL_EXE="$VIZZEL_EXE" HELPERS="$HELPERS" \
  dbus-run-session -- bash "$here/in_$desktop.sh" "$script" "$@" 3>&1 >"$SESSION_DIR/session.log" 2>&1 || rc=$?
sid=$(cat "$SESSION_DIR/session.id")
pkill -KILL -s "$sid" 2>/dev/null || true
for _ in $(seq 50); do pgrep -s "$sid" >/dev/null || break; sleep 0.1; done
# The document portal's file system, which its end (killed) left mounted in
# the session's run-time folder.
{ findmnt -rn -o TARGET | grep -F "$SESSION_DIR/" || true; } | while read -r mounted; do umount -l "$mounted"; done
# An XWayland the compositor could not end cleanly leaves its display's lock
# and socket in /tmp: the session user's, whose process is gone, are removed.
for lock in /tmp/.X*-lock; do
  [ -f "$lock" ] && [ "$(stat -c %U "$lock")" = "$user" ] || continue
  kill -0 "$(tr -d ' ' < "$lock")" 2>/dev/null && continue
  n=${lock#/tmp/.X}
  n=${n%-lock}
  rm -f "$lock" "/tmp/.X11-unix/X$n"
done
# The bus's and the portals' own messages are kept apart (the test writes to
# descriptor 3); shown on a failure.
if [ "${rc:-0}" != 0 ]; then
  echo "session: the bus and the desktop said (the end of $SESSION_DIR/session.log):"
  grep -v 'dbus-daemon\[' "$SESSION_DIR/session.log" | tail -20
fi
exit "${rc:-0}"
