source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lens_view.sh"
set +e
echo "DISPLAY=$DISPLAY WAYLAND_DISPLAY=$WAYLAND_DISPLAY"
QT_QPA_PLATFORM=xcb "$HELPERS/pattern_window" --fullscreen < /dev/null 2>"$SESSION_DIR/pattern.log" &
BACKDROP_PIDS+=($!)
sleep 2
"$VIZZEL_EXE" 2>"$SESSION_DIR/vizzel.log" &
PROGRAM_PID=$!
WINDOW=$(find_window " 倍$" 30); [ -n "$WINDOW" ] || { echo no lens; exit 1; }
echo "lens: $WINDOW $(xdotool getwindowname $WINDOW) $(client_area $WINDOW)"
xprop -id $WINDOW _NET_FRAME_EXTENTS
wait_for 10 about_shows; echo about $?
xdotool key --window "$WINDOW" Return
xdotool key --window "$WINDOW" Right
sleep 1
echo "view: $(shown_view a) expected $(expected_view)"
ls -la $HOME/Pictures
