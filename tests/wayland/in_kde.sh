# Inside the session's bus: KDE Plasma's KWin headless (a virtual output,
# its own XWayland), its portal backend started by the bus; KWin runs the
# script as its session and ends with it.
set -uo pipefail
# The portal's backend saves each shot in the user's pictures folder, and
# answers "cancelled" without one (the test's reference picture is taken
# through it).
mkdir -p "$HOME/Pictures"
# The program's desktop entry, as the package installs it for the program in
# its place: KWin serves its screenshots to the program it names.
mkdir -p "$HOME/.local/share/applications"
cat >"$HOME/.local/share/applications/jp.vizzel.Vizzel.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Vizzel
Exec=$VIZZEL_EXE
X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
ENTRY
# KWin's file carries a capability an ordinary user may not take ("Operation
# not permitted"); a plain copy of it runs.
cp /usr/bin/kwin_wayland "$SESSION_DIR/kwin_wayland"
pipewire >"$SESSION_DIR/pipewire.log" 2>&1 3>&- &
pipewire_pid=$!
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.1; done
wireplumber >"$SESSION_DIR/wireplumber.log" 2>&1 3>&- &
wireplumber_pid=$!
# The script, as KWin's session: its messages go to a file (KWin keeps no
# descriptor of ours open), shown after.
cat >"$SESSION_DIR/kde_session.sh" <<'SESSION'
dbus-update-activation-environment DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE XDG_RUNTIME_DIR \
  QT_QPA_PLATFORM
rc=0
bash "$@" >"$SESSION_DIR/test.out" 2>&1 || rc=$?
echo "$rc" >"$SESSION_DIR/test.rc"
SESSION
QT_QPA_PLATFORM=wayland "$SESSION_DIR/kwin_wayland" --virtual --xwayland --width $((1280 * OUTPUT_SCALE)) \
  --height $((800 * OUTPUT_SCALE)) --socket wayland-k --no-lockscreen \
  --exit-with-session "bash $SESSION_DIR/kde_session.sh $*" >"$SESSION_DIR/kwin.log" 2>&1 3>&-
cat "$SESSION_DIR/test.out" >&3 2>/dev/null
rc=$(cat "$SESSION_DIR/test.rc" 2>/dev/null || echo 1)
[ -s "$SESSION_DIR/test.rc" ] || { echo "FAIL: KWin did not run the test"; tail -20 "$SESSION_DIR/kwin.log"; } >&3
kill $wireplumber_pid $pipewire_pid 2>/dev/null
exit "$rc"
