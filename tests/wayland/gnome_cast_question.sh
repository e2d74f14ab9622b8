# GNOME's question of a screen cast, answered as a user does: its Share or
# Cancel button clicked once it shows. Sourced after ../e2e/lib.sh.

# The desktop's own pointer and keys (desktop_keys), fed through descriptor 5.
start_clicker() {
  mkfifo "$SESSION_DIR/keys.in"
  "$HELPERS/desktop_keys" <"$SESSION_DIR/keys.in" >"$SESSION_DIR/keys.log" 2>&1 &
  BACKDROP_PIDS+=($!)
  exec 5>"$SESSION_DIR/keys.in"
  wait_for 10 grep -q ready "$SESSION_DIR/keys.log" || { echo "FAIL: no way to click"; exit 1; }
}
# The question's Share button, blue, seen in a frame of the screen: dark
# once a monitor is chosen, pale before.
share_button() {  # -> "r,g,b", or nothing when no frame came
  # (A desktop too busy to send a frame within the second leaves none: it
  # is asked again, and an earlier call's frame is never read as this one's.)
  for _ in 1 2 3; do
    rm -f "$SESSION_DIR/.dialog-last.png"
    "$HELPERS/record_screen" 1 "$SESSION_DIR/.dialog.png" >/dev/null 2>&1 || return 1
    [ ! -f "$SESSION_DIR/.dialog-last.png" ] || break
  done
  [ -f "$SESSION_DIR/.dialog-last.png" ] || return 1
  pixel "$SESSION_DIR/.dialog-last.png" 822 295
}
share_enabled() { local r g b; IFS=, read -r r g b <<<"$1"; [ "$b" -gt 180 ] && [ "$r" -lt 120 ] && [ "$g" -gt 90 ] && [ "$g" -lt 180 ]; }
share_disabled() { local r g b; IFS=, read -r r g b <<<"$1"; [ "$b" -gt 200 ] && [ "$r" -ge 120 ] && [ "$r" -lt 170 ] && [ "$g" -gt 170 ] && [ "$g" -lt 200 ]; }
dialog_shows() { local p; p=$(share_button) && { share_enabled "$p" || share_disabled "$p"; }; }
# The question asks which monitor, and offers to remember the choice (ticked
# from the start, as GNOME offers it to a program that asks to keep it).
answer_cast() {  # share or cancel
  local x=861 p tries
  [ "$1" = cancel ] && x=441
  wait_for 20 dialog_shows || echo "FAIL: the desktop did not ask which screen to share"
  # Clicked once it has settled (the first frames show it while it opens),
  # and again if it is still there; the one monitor chosen first where
  # Share waits for a choice.
  for tries in 1 2 3; do
    sleep 1
    if [ "$1" = share ] && p=$(share_button) && share_disabled "$p"; then
      echo "click 640 439" >&5
      sleep 1
    fi
    echo "click $x 289" >&5
    sleep 1
    # The pointer out of the way of the lens and its menus.
    dialog_shows || { echo "move 1270 790" >&5; return 0; }
  done
  echo "FAIL: the question did not take the click"
}
# GNOME as a user finds it after the first window: the shell's overview,
# which it opens with that window, closed; and the clicker for its questions.
gnome_ready() {
  sleep 1
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null
  start_clicker
}
