# The Linux program on the desktops people run, GNOME and KDE Plasma
# (XDG_CURRENT_DESKTOP says which), each headless with its real portal:
# the lens starts at "1 倍" with its client where the Windows program's is,
# and its view, after a move, at ２倍 where the view mapping meets a tie and
# back at actual size (F2), is the very picture the portal itself takes of
# those places; the stay-in-front refresh shows a new shot (the screen
# inverted meanwhile), the copy is read back from the clipboard, and a shot
# the desktop refuses leaves the lens as it was (on KDE a mirrored lens
# mirrored), and on GNOME an unanswered question gives one box. On GNOME
# the shots come from the screen cast the user allows once (the portal's
# question answered by a click), with no white flash, and the screenshot
# portal's own question is met where the cast is refused. Every picture file the portal wrote is
# gone at the end.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lens_view.sh"
source "$(dirname "$0")/gnome_cast_question.sh"
WINE_LOADER=env
gnome=0
[ "$XDG_CURRENT_DESKTOP" = GNOME ] && gnome=1
permission() {  # yes, no, or unset: GNOME's answer to "may programs take screenshots?"
  local store=(--session --dest org.freedesktop.impl.portal.PermissionStore
    --object-path /org/freedesktop/impl/portal/PermissionStore)
  if [ "$1" = unset ]; then
    gdbus call "${store[@]}" --method org.freedesktop.impl.portal.PermissionStore.Delete screenshot screenshot \
      >/dev/null 2>&1 || true
  else
    gdbus call "${store[@]}" --method org.freedesktop.impl.portal.PermissionStore.SetPermission screenshot true \
      screenshot "''" "['$1']" >/dev/null
  fi
}

# The pattern covers the screen; an X window, so that the test can give it
# the keyboard (a Wayland window may not be given it from outside).
mkfifo "$SESSION_DIR/pattern.in"
QT_QPA_PLATFORM=xcb "$HELPERS/pattern_window" --fullscreen <"$SESSION_DIR/pattern.in" 2>"$SESSION_DIR/pattern.log" &
BACKDROP_PIDS+=($!)
exec 4>"$SESSION_DIR/pattern.in"
pattern_window=$(find_window '^pattern$' 20)
[ -n "$pattern_window" ] || { echo "FAIL: the pattern window did not show"; exit 1; }
if [ $gnome = 1 ]; then
  gnome_ready
  permission yes  # for the reference picture
fi
sleep 1
# The reference: the portal's own picture of the screen, with no lens on it.
reference="$SCREENSHOTS/reference.png"
"$HELPERS/portal_picture" "$reference" || { echo "FAIL: no reference picture from the portal"; exit 1; }
# KDE: the lens's own shots need no pictures folder (KWin's, through a pipe).
[ $gnome = 1 ] || rmdir "$HOME/Pictures" || echo "FAIL: the reference's file left in the pictures folder"

# What the view should show at the three points shown_view reads, read from
# the reference (inverted with invert 1; mirror 1: the shot flipped left to
# right, as the mirror flips it whole).
from_reference() {  # [invert [mirror]]
  local x y cw ch p sx sy points=() r g b out= width
  read -r x y cw ch < <(client_area "$WINDOW")
  width=$(identify -format %w "$reference")
  for p in "0 0" "$((cw / 2 - 1)) $((ch / 2 - 1))" "$((cw - 3)) $((ch - 3))"; do
    read -r sx sy < <(view_source "$x" "$y" "$cw" "$ch" $p)
    [ "${2:-0}" = 1 ] && sx=$((width - 1 - sx))
    points+=("$sx" "$sy")
  done
  for p in $(pixels "$reference" "${points[@]}"); do
    IFS=, read -r r g b <<<"$p"
    [ "${1:-0}" = 1 ] && { r=$((255 - r)) g=$((255 - g)) b=$((255 - b)); }
    out+="$r,$g,$b "
  done
  echo "$out"
}
invert=0
view_right() { [ "$(shown_view | sed 's/ $//')" = "$(from_reference $invert | sed 's/ $//')" ]; }
check_view() {  # what
  local at
  wait_for 15 view_right || true
  at=$(client_area "$WINDOW")
  expect_eq "$1 (client at $at)" "$(from_reference $invert)" "$(shown_view "${1// /_}")"
}
start_lens() {  # [cast answer: share, cancel, or none where no question may come]
  QT_LOGGING_RULES="vizzel.capture.debug=true;vizzel.placement.debug=true" VIZZEL_PORTAL_WAIT=${PORTAL_WAIT:-30} "$VIZZEL_EXE" \
    2>>"$SESSION_DIR/vizzel.log" &
  PROGRAM_PID=$!
  WINDOW=
  [ -z "${ANSWER_AFTER:-}" ] || { wait_for 20 dialog_shows || true; sleep "$ANSWER_AFTER"; }
  [ $gnome = 0 ] || [ "${1:-share}" = none ] || answer_cast "${1:-share}"
  # A shot refused at start-up says so before the lens shows.
  [ "${1:-share}" != cancel ] || expect_box "the screen cast $1" 20
  WINDOW=$(find_window " 倍$" 30)
  [ -n "$WINDOW" ] || { echo "FAIL: no lens window ($("$HELPERS/record_screen" 1 "$SCREENSHOTS/no_lens.png" 2>&1))"; exit 1; }
}
# Another window takes the keyboard: the lens leaves the screen for its
# refresh and comes back.
lens_away() { [ "$(xwininfo -id "$WINDOW" 2>/dev/null | grep -c IsViewable)" = 0 ]; }
refresh() {  # [fails: the lens comes back once its box is answered]
  xdotool windowactivate "$pattern_window" 2>/dev/null || true
  wait_for 10 lens_away || echo "FAIL: the lens did not leave the screen for the refresh"
  [ -n "${1:-}" ] || wait_for 30 eval '! lens_away' || echo "FAIL: the lens did not come back"
}
box() { find_window '^Vizzel$' "$1"; }
expect_box() {  # what seconds
  local b
  b=$(box "$2")
  expect_eq "$1: the error box" yes "$([ -n "$b" ] && echo yes || echo no)"
  [ -n "$b" ] || return 0
  # Typed as a person types: once the box has the keyboard, down and up in
  # the X server (a key sent to a window that has not the focus may stay
  # down there, and the lens's next key then never comes).
  xdotool windowactivate "$b" 2>/dev/null || true
  wait_for 5 window_has_focus "$b" || true
  xdotool key Return
  wait_shown_count 0 '^Vizzel$' 10 || true
  # (The lens, once it is back; at start-up the box comes before it.)
  [ -z "$WINDOW" ] || wait_for 10 eval '! lens_away' || true
}
# Whether GNOME's question is off the screen: the pattern shows as it is
# (inverted or not) where its Deny button was, not dimmed by the question.
question_gone() {
  local p r g b
  "$HELPERS/record_screen" 1 "$SESSION_DIR/.question.png" >/dev/null 2>&1 || return 1
  p=$(pixel "$SESSION_DIR/.question-last.png" 516 497)
  IFS=, read -r r g b <<<"$(unique_pixel 516 497)"
  colours_near "$p" "$r,$g,$b" || colours_near "$p" "$((255 - r)),$((255 - g)),$((255 - b))"
}
no_shot_files() {
  ! ls "$HOME" "$HOME/Pictures" 2>/dev/null | grep -qi '\.png$'
}

start_lens
expect_eq "caption at the start, as on Windows" "1 倍" "$(xdotool getwindowname "$WINDOW")"
expect_eq "client at the design's place and size" "264 203 292 173" "$(client_area "$WINDOW")"
wait_for 10 about_shows || echo "FAIL: the about panel did not show"
lens_keys Return
# On GNOME the programs the lens starts (the viewer of a saved file) inherit
# no connection of its: every socket it holds is closed on exec, the screen
# cast's PipeWire connection among them. (KDE's session hands its programs
# sockets of its own.)
if [ $gnome = 1 ]; then
  inherited=
  for f in /proc/"$PROGRAM_PID"/fdinfo/*; do
    flags=$(awk '/^flags:/ { print $2 }' "$f" 2>/dev/null) || continue
    [ -n "$flags" ] && [ $((8#$flags & 8#2000000)) -eq 0 ] || continue
    [[ $(readlink "/proc/$PROGRAM_PID/fd/${f##*/}") != socket:* ]] || inherited+="${f##*/} "
  done
  expect_eq "no connection handed to the programs it starts" "" "$inherited"
fi
# A move another program asks for (a script, the desktop's keyboard move)
# takes at once, the first as well as the next: the second puts it back.
xdotool windowmove "$WINDOW" 500 300
wait_for 5 eval '! lens_at 264 203' || true
read -r moved_x moved_y _ < <(client_area "$WINDOW")
expect_eq "the first move another program asks for" yes "$(lens_at 264 203 && echo no || echo yes)"
# There the lens shows the spot of the pointer at the start-up shot (the
# middle of the screen): the pattern under it, no pointer drawn in (at the
# arrow's body, below and right of its tip).
eval "$(xdotool getmouselocation --shell 2>/dev/null | grep -E '^[XY]=')"
if [ "${X:-0}" -gt "$moved_x" ] && [ "$X" -lt $((moved_x + 270)) ] && [ "${Y:-0}" -gt "$moved_y" ] &&
   [ "$Y" -lt $((moved_y + 150)) ]; then
  shot=$(lens_image pointer_spot)
  points=() wanted=
  for d in "1 1" "2 5" "3 9" "5 12" "1 14" "6 6"; do
    read -r dx dy <<<"$d"
    points+=($((X + dx - moved_x + 1)) $((Y + dy - moved_y + 1)))
    wanted+="$(unique_pixel $((X + dx)) $((Y + dy))) "
  done
  expect_eq "no pointer in the view where it was at the shot" "${wanted% }" "$(pixels "$shot" "${points[@]}" | sed "s/ $//")"
fi
xdotool windowmove "$WINDOW" $((264 - moved_x + 500)) $((203 - moved_y + 300))
wait_for 5 lens_at 264 203 || true
expect_eq "and the next, back" "264 203 292 173" "$(client_area "$WINDOW")"
lens_keys Right
wait_for 10 lens_at 265 203 || true
check_view "moved at the start size"

# ２倍 through the command menu's keys, a move to where the view origin's
# column, x * 406 / 292, lies on a tie (219), and F2.
menu_by_keys --window "$WINDOW" F1 >/dev/null
menu_by_keys m >/dev/null
xdotool key 2
wait_name "2.00122733391401 倍" 10 || true
expect_eq "caption at ２倍, as on Windows" "2.00122733391401 倍" "$(xdotool getwindowname "$WINDOW")"
lens_keys --repeat 46 --delay 10 Left
wait_for 10 lens_at 219 203 || true
check_view "at ２倍, the view origin on a tie"
lens_keys F2
wait_name "1 倍" 10 || true
expect_eq "caption after F2" "1 倍" "$(xdotool getwindowname "$WINDOW")"

# The stay-in-front refresh, with the screen inverted meanwhile: watched
# frame by frame on GNOME, where no white flash may show.
echo invert >&4
invert=1
if [ $gnome = 1 ]; then
  : >"$SESSION_DIR/refresh_frames.log"
  "$HELPERS/record_screen" 8 "$SCREENSHOTS/refresh_whitest.png" >>"$SESSION_DIR/refresh_frames.log" 2>&1 &
  recorder=$!
  wait_for 10 grep -q recording "$SESSION_DIR/refresh_frames.log" || true
fi
refresh
lens_keys Right
check_view "after the stay-in-front refresh"
[ $gnome = 1 ] || expect_eq "no pictures folder made" no "$([ -e "$HOME/Pictures" ] && echo yes || echo no)"
if [ $gnome = 1 ]; then
  wait $recorder
  frames=$(grep -c '^[0-9]' "$SESSION_DIR/refresh_frames.log")
  white=$(awk '$2 > 0.5' "$SESSION_DIR/refresh_frames.log" | wc -l)
  expect_eq "frames recorded through the refresh" yes "$([ "$frames" -gt 0 ] && echo yes || echo "no ($frames)")"
  expect_eq "no white flash in them" 0 "$white"
  # The cast's stream keeps few buffers: each is a whole screen of the
  # desktop's memory, mapped in the program too, and GNOME offers sixteen.
  most=$(awk '/screen cast: format/ { n = 0 } /screen cast: a buffer added/ { if (++n > most) most = n }
    END { print most + 0 }' "$SESSION_DIR/vizzel.log")
  expect_eq "the cast's buffers, at most three" yes "$([ "$most" -ge 1 ] && [ "$most" -le 3 ] && echo yes || echo "no ($most)")"
fi

# Ctrl+C: the selection read back from the clipboard (292 x 173, the view's
# pixels one to one at actual size); the lens hides, and "復帰" is not
# needed here: the program ends.
lens_keys ctrl+c
wait_shown_count 0 ' 倍$' 10 || true
copy="$SCREENSHOTS/clipboard.png"
xclip -selection clipboard -t image/png -o >"$copy" 2>/dev/null || true
expect_eq "the clipboard's picture" "292x173" "$(identify -format '%wx%h' "$copy" 2>/dev/null)"
# Ended once any shot under way is in (a program killed while the desktop
# takes its shot cannot delete the file the desktop writes after it).
sleep 2
stop_program

# GNOME remembers the screen the user chose to share (the question's "この
# 選択を記憶する", ticked), and the program keeps the token that restores it,
# for the user alone: the next start asks nothing. A cast the user stops
# fails the next shot with one box, and the one after restores the cast;
# a token gone stale makes the desktop ask again, and the new one is kept.
if [ $gnome = 1 ]; then
  token_file="$HOME/.local/state/vizzel/screen-cast-token"
  expect_eq "the cast's token kept for the user alone" "600" "$(stat -c %a "$token_file" 2>/dev/null)"
  start_lens none
  expect_eq "a second start: no question" no "$(dialog_shows && echo yes || echo no)"
  wait_for 10 about_shows || echo "FAIL: the about panel did not show"
  lens_keys Return
  lens_keys Right
  check_view "a second start: the screen through the restored cast"
  expect_eq "a second start: the token kept" yes "$([ -s "$token_file" ] && echo yes || echo no)"
  # The cast ends under the program: its PipeWire stream destroyed, as
  # when the desktop's side of it goes away.
  ended() { grep -cE 'the desktop closed the session|stream (error|unconnected)' "$SESSION_DIR/vizzel.log" || true; }
  before=$(ended)
  stream=$(pw-cli ls Node 2>/dev/null | awk '/^\tid /{ id = $2 } /node.name = "vizzel"/{ sub(",", "", id); print id }' |
    tail -n 1)
  [ -n "$stream" ] && pw-cli destroy "$stream" >/dev/null 2>&1 || echo "FAIL: the program's stream not found"
  wait_for 10 eval '[ "$(ended)" -gt "$before" ]' || echo "FAIL: the program did not hear of the cast's end"
  echo invert >&4
  refresh fails
  expect_box "the cast stopped" 20
  lens_keys Left
  check_view "the cast stopped: the old shot, not a frozen one shown as new"
  invert=0
  casts=$(grep -c 'started, node' "$SESSION_DIR/vizzel.log" || true)
  refresh
  expect_eq "the cast stopped: restored at the next shot without a question" no "$(dialog_shows && echo yes || echo no)"
  expect_eq "the cast stopped: the next shot from a new cast (not the flashing screenshot)" $((casts + 1)) \
    "$(grep -c 'started, node' "$SESSION_DIR/vizzel.log" || true)"
  lens_keys Right
  check_view "the cast restored: the screen now"
  stop_program
  stale=01234567-89ab-4def-8123-456789abcdef
  echo "$stale" >"$token_file"
  # (Answered after 35 s, as by a user who reads the question first: the
  # program waits for it, longer than for any answer that needs no user.)
  ANSWER_AFTER=35 start_lens share
  expect_eq "a stale token: asked again, and the new token kept" yes \
    "$(t=$(cat "$token_file" 2>/dev/null); [ -n "$t" ] && [ "$t" != "$stale" ] && echo yes || echo no)"
  stop_program
  rm -f "$token_file"
fi

# On a second start, a refused shot keeps the lens as it was: the screen is inverted before
# it, and the view still shows the old shot wherever the lens is. On KDE a
# mirrored lens, and a shot its backend cannot save (no pictures folder). On
# GNOME the screenshot portal (used where the user cancels the screen cast)
# with the permission set to no.
# (GNOME's runs above left the screen as it is to be now.)
[ $gnome = 1 ] || echo invert >&4
invert=0 mirror=0
# The view as expected now: from the reference, inverted or not, mirrored as the lens is.
view_is() {  # invert what
  wait_for 10 eval '[ "$(shown_view)" = "$(from_reference $1 $mirror)" ]' || true
  expect_eq "$2 (client at $(client_area "$WINDOW"))" "$(from_reference "$1" $mirror)" "$(shown_view "${2// /_}")"
}
if [ $gnome = 1 ]; then
  # (Screenshots refused meanwhile: should the window manager not hand the
  # lens the keyboard at once, the stay-in-front refresh that follows fails
  # in the run of failures the cancel began, with no box, and the view
  # stays grey.)
  permission no
  start_lens cancel
  wait_for 10 about_shows || echo "FAIL: the about panel did not show"
  lens_keys Return
  grey="128,128,128 128,128,128 128,128,128 "
  wait_for 10 prints "$grey" shown_view || true
  expect_eq "the screen cast cancelled: a grey view" "$grey" "$(shown_view)"
  permission yes
  refresh
  sleep 3
  lens_keys Right
  view_is 0 "the next refresh, through the screenshot portal"
  permission no
else
  start_lens
  wait_for 10 about_shows || echo "FAIL: the about panel did not show"
  lens_keys Return
  # (The user clicks the lens first: after the refreshes it may not have the
  # keyboard, which the menu's keys need.)
  xdotool windowactivate "$WINDOW" 2>/dev/null || true
  sleep 1
  menu_by_keys --window "$WINDOW" F1 >/dev/null
  sleep 0.5  # (the menu takes the keyboard a moment after it shows)
  menu_by_keys t >/dev/null
  sleep 0.5
  xdotool key s
  sleep 1
  lens_keys Left
  sleep 1
  mirror=1
  view_is 0 "the mirror: the shot flipped left to right"
  # KWin no longer serves the program (its entry gone): the shots come
  # through the screenshot portal, whose backend cannot save them here (no
  # pictures folder).
  wait_for 10 eval '! lens_away' || true
  rm "$HOME/.local/share/applications/jp.vizzel.Vizzel.desktop"
fi
echo invert >&4
refresh fails
expect_box "refused" 30
lens_keys Right
view_is 0 "refused: the old shot, as it was"

# GNOME's first run: the screenshot portal asks the user, who does not
# answer. The portal gives up after 25 s without a word, the program after
# its 30 with one box; the question stays on the screen (GNOME's own, over
# everything, the box and the lens waiting behind it) until the user says no
# to it. Allowed in the desktop's settings then, the next refresh shows the
# screen. (A shot allowed first ends the run of failures the refusal began.)
if [ $gnome = 1 ]; then
  permission yes
  refresh
  lens_keys Left
  view_is 1 "allowed again: the new shot"
  echo invert >&4
  permission unset
  refresh fails
  sleep 33
  # Its Deny button: the pointer put on it a moment before the click, which
  # the shell takes only once the button is under the pointer; clicked
  # again until the question is seen gone (the program's box may already be
  # there behind it, and the lens shown while the question still dims the
  # screen is placed where the shell likes).
  gone=no
  for _ in 1 2 3; do
    echo "move 516 497" >&5
    sleep 1
    echo "click 516 497" >&5
    sleep 0.5
    echo "move 1270 790" >&5  # (off the spot the frames are read at)
    wait_for 5 question_gone && { gone=yes; break; }
  done
  [ $gone = yes ] || echo "FAIL: GNOME's question did not take the click on Deny"
  # The user said no: should the window manager not hand the lens the
  # keyboard back once its box is answered, the refresh that follows is
  # refused at once (no new question, no second box) and keeps the old shot.
  permission no
  expect_box "the question unanswered" 10
  expect_eq "the question unanswered: one box" 0 "$(shown_count '^Vizzel$')"
  lens_keys Right
  view_is 1 "the question unanswered: the old shot, as it was"
  sleep 2
  permission yes
  refresh
  lens_keys Left
  view_is 0 "allowed: the next refresh shows the screen"
fi
stop_program
wait_for 10 no_shot_files || true
expect_eq "the portal's picture files deleted" "" "$(ls "$HOME" "$HOME/Pictures" 2>/dev/null | grep -i '\.png$')"
finish
