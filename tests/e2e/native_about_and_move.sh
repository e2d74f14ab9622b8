# The Linux program (Qt backend) driven like a person would, with no window
# manager (so no frame is drawn: the client is the Windows program's, 292 x
# 173 at (264, 203), and nothing is around it): the about
# panel with its icons, OK, the view of the shot, arrow-key moves at 1:1 and
# magnified (where the view mapping meets a tie), a preset and F2, and a copy
# to the clipboard.
source "$(dirname "$0")/lib.sh"
# As a desktop scaled to 200 % sets them for Qt programs: the lens keeps to
# the screen's own pixels all the same.
export QT_SCALE_FACTOR=2 QT_SCREEN_SCALE_FACTORS=2
unique_pattern_on_root
start_native_lens '倍'
xdotool mousemove 400 300  # over the window: the keyboard follows the mouse here
wait_pixel 266 205 "255,238,204" 10 || true
expect_eq "about panel colour" "255,238,204" "$(pixel "$(screenshot native_about)" 266 205)"
expect_eq "client at the design's place and size" "264 203 292 173" "$(client_area "$WINDOW")"
expect_eq "caption" "1 倍" "$(xdotool getwindowname "$WINDOW")"
# The two icons (32 x 32 at client (32, 32) and (224, 64)) are drawn in their colours.
about="$SCREENSHOTS/native_about.png"
for at in "program 296 235" "lens 488 267"; do
  set -- $at
  colours=$(convert "$about" -crop "32x32+$2+$3" -unique-colors txt:- | tail -n +2 | wc -l)
  expect_eq "$1 icon drawn" yes "$([ "$colours" -ge 4 ] && echo yes || echo no)"
done

# The view with the window's client (292 x 173) at (x, y) rendered from
# (left, top): waited for at client pixel (1, 1), then checked at the given
# pixels.
check_view() {  # label x y left top "i k"...
  local label=$1 x=$2 y=$3 left=$4 top=$5 shot i k
  shift 5
  wait_pixel $((x + 1)) $((y + 1)) "$(unique_pixel $(view_from "$left" "$top" 292 173 0 0))" 10 || true
  shot=$(screenshot "native_${label// /_}")
  expect_eq "$label: the desktop beside the lens" "$(unique_pixel 100 100)" "$(pixel "$shot" 100 100)"
  for p in "$@"; do
    read -r i k <<<"$p"
    expect_eq "$label pixel $i,$k" "$(unique_pixel $(view_from "$left" "$top" 292 173 "$i" "$k"))" \
      "$(pixel "$shot" $((x + 1 + i)) $((y + 1 + k)))"
  done
}
xdotool key Return
# Start-up renders the shot from (260, 207): the window's outer left edge,
# and the frame's height below its outer top edge.
check_view "view" 264 203 260 207 "0 0" "100 50" "289 170"

# A move another program asks for (a script, the desktop's own keyboard
# move) takes at once, the first as well as the next; then back.
xdotool windowmove "$WINDOW" 300 250
wait_client_area "300 250 292 173" 5 || true
sleep 0.5
expect_eq "the first move another program asks for" "300 250 292 173" "$(client_area "$WINDOW")"
xdotool windowmove "$WINDOW" 264 203
wait_client_area "264 203 292 173" 5 || true
expect_eq "and the next" "264 203 292 173" "$(client_area "$WINDOW")"

# Right moves the client to (265, 203); at the design size the view origin
# is the client's place.
xdotool key Right
check_view "moved view" 265 203 265 203 "0 0" "150 80" "289 170"

# Another window over the lens's middle, then gone: the part it covered
# shows the view again (the X server keeps no pixels of a covered window; the
# lens paints them anew).
cover="$SCREENSHOTS/cover.png"
[ -f "$cover" ] || convert -size 200x120 xc:red "$cover"
picture_window "$cover" cover 330 230
cover_pid=$!
BACKDROP_PIDS+=($cover_pid)
find_window cover 10 >/dev/null
wait_pixel 412 261 "255,0,0" 10 || true
kill "$cover_pid" 2>/dev/null || true
wait "$cover_pid" 2>/dev/null || true
wait_pixel 416 284 "$(unique_pixel $(view_from 265 203 292 173 150 80))" 10 || true
check_view "uncovered view" 265 203 265 203 "150 80" "100 60" "250 150"
xdotool mousemove 400 300

# The command menu by the keyboard: F1, M for the zoom submenu, 2 for ２倍:
# the window becomes 414 x 276, its client 406 x 249, as on Windows; F2
# brings it back.
menu_by_keys F1 >/dev/null
menu_by_keys m >/dev/null
xdotool key 2
wait_name "2.00122733391401 倍" 10 || true
expect_eq "caption at ２倍" "2.00122733391401 倍" "$(xdotool getwindowname "$WINDOW")"
expect_eq "client size at ２倍" "406x249" "$(geometry)"
# The client moved to (219, 204): the view origin across is
# 219 * 406 / 292 = 304.5 exactly, a tie that goes to the even 304; down,
# 204 * 249 / 173 = 293.6 goes to 294.
xdotool mousemove 450 350 key --repeat 46 --delay 15 Left
xdotool key Down
wait_place "219,204 406x249" 10 || true
wait_pixel 220 205 "$(unique_pixel 304 294)" 10 || true
tie=$(screenshot native_tie)
expect_eq "tie goes to even" "$(unique_pixel 304 294)" "$(pixel "$tie" 220 205)"
expect_eq "stretched by 404 / 290" "$(unique_pixel $(view_from 304 294 406 249 403 246))" \
  "$(pixel "$tie" $((220 + 403)) $((205 + 246)))"
xdotool mousemove 450 350 key F2
wait_name "1 倍" 10 || true
expect_eq "caption after F2" "1 倍" "$(xdotool getwindowname "$WINDOW")"
expect_eq "client size after F2" "292x173" "$(geometry)"
# The view keeps what the last move rendered (from 304, 294), stretched over
# the smaller client (its segments kept from the larger size).
check_view "view after F2" 219 204 304 294 "0 0" "150 80" "289 170"

# The memory the program shares with the X server (the shot, the lens's
# paint) is files in memory the server took, none of them a System V
# segment that a program killed at the wrong moment would leave behind. (On
# a display with no shared memory there are none at all.)
segments=$(ipcs -m -p | awk -v pid="$PROGRAM_PID" '$3 == pid' | wc -l)
expect_eq "no System V segment of the program's" 0 "$segments"

# Ctrl+C: the selection goes to the clipboard as an image (BMP and PNG among
# its targets) and the lens hides.
xdotool mousemove 400 300 key ctrl+c
wait_shown_count 0 ' 倍$' 10 || true
targets=$(xclip -selection clipboard -t TARGETS -o 2>/dev/null || true)
expect_eq "clipboard offers image/bmp" yes "$(grep -qx image/bmp <<<"$targets" && echo yes || echo no)"
expect_eq "clipboard offers image/png" yes "$(grep -qx image/png <<<"$targets" && echo yes || echo no)"
bmp="$SCREENSHOTS/native_clipboard.bmp"
xclip -selection clipboard -t image/bmp -o > "$bmp" 2>/dev/null || true
expect_eq "clipboard picture is the client's size" "292x173" "$(identify -format '%wx%h' "$bmp" 2>/dev/null)"
expect_eq "hidden after the copy" 0 "$(xdotool search --onlyvisible --name ' 倍$' 2>/dev/null | wc -l)"
finish
