# The Linux program (Qt backend) driven like a person would, with no window
# manager (so no frame: the 300 x 200 window is all client area): the about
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
wait_pixel 262 182 "255,238,204" 10 || true
expect_eq "about panel colour" "255,238,204" "$(pixel "$(screenshot native_about)" 262 182)"
# No frame: client 300 x 200, so the caption is 300 * 200 / 50516.
expect_eq "caption" "1.18774249742656 倍" "$(xdotool getwindowname "$WINDOW")"
# The two icons (32 x 32 at client (32, 32) and (224, 64)) are drawn in their colours.
about="$SCREENSHOTS/native_about.png"
for at in "program 292 212" "lens 484 244"; do
  set -- $at
  colours=$(convert "$about" -crop "32x32+$2+$3" -unique-colors txt:- | tail -n +2 | wc -l)
  expect_eq "$1 icon drawn" yes "$([ "$colours" -ge 4 ] && echo yes || echo no)"
done

# The view with the window's client at (x, y) (300 x 200, no frame here)
# rendered from (left, top): waited for at client pixel (1, 1), then checked
# at the given pixels.
check_view() {  # label x y left top "i k"...
  local label=$1 x=$2 y=$3 left=$4 top=$5 shot i k
  shift 5
  wait_pixel $((x + 1)) $((y + 1)) "$(unique_pixel $(view_from "$left" "$top" 300 200 0 0))" 10 || true
  shot=$(screenshot "native_${label// /_}")
  expect_eq "$label: the desktop beside the lens" "$(unique_pixel 100 100)" "$(pixel "$shot" 100 100)"
  for p in "$@"; do
    read -r i k <<<"$p"
    expect_eq "$label pixel $i,$k" "$(unique_pixel $(view_from "$left" "$top" 300 200 "$i" "$k"))" \
      "$(pixel "$shot" $((x + 1 + i)) $((y + 1 + k)))"
  done
}
xdotool key Return
# Start-up renders the shot from (260, 180): the window's place.
check_view "view" 260 180 260 180 "0 0" "100 50" "297 197"

# Right moves the window to (261, 180); the view origin is
# round(261 * 300 / 292) = 268 across and round(180 * 200 / 173) = 208 down.
xdotool key Right
check_view "moved view" 261 180 $(view_origin 261 180 300 200) "0 0" "150 80" "297 197"

# Another window over the lens's middle, then gone: the part it covered
# shows the view again (the X server keeps no pixels of a covered window; the
# lens paints them anew).
cover="$SCREENSHOTS/cover.png"
[ -f "$cover" ] || convert -size 200x120 xc:red "$cover"
display -geometry +330+230 -borderwidth 0 -title cover "$cover" 2>/dev/null &
cover_pid=$!
BACKDROP_PIDS+=($cover_pid)
find_window cover 10 >/dev/null
wait_pixel 412 261 "255,0,0" 10 || true
kill "$cover_pid" 2>/dev/null || true
wait "$cover_pid" 2>/dev/null || true
read -r vl vt < <(view_origin 261 180 300 200)
wait_pixel 412 261 "$(unique_pixel $(view_from "$vl" "$vt" 300 200 150 80))" 10 || true
check_view "uncovered view" 261 180 $(view_origin 261 180 300 200) "150 80" "100 60" "250 150"
xdotool mousemove 400 300

# The command menu by the keyboard: F1, M for the zoom submenu, 2 for ２倍:
# the window becomes 414 x 276 (all client area here); F2 brings it back.
menu_by_keys F1 >/dev/null
menu_by_keys m >/dev/null
xdotool key 2
wait_name "2.26193681209914 倍" 10 || true
expect_eq "caption at ２倍" "2.26193681209914 倍" "$(xdotool getwindowname "$WINDOW")"
expect_eq "size at ２倍" "414x276" "$(geometry)"
# Moved to (219, 181): the view origin across is 219 * 414 / 292 = 310.5
# exactly, a tie that goes to the even 310; down, 181 * 276 / 173 = 288.8 goes
# to 289.
xdotool mousemove 450 350 key --repeat 42 --delay 15 Left
xdotool key Down
wait_place "219,181 414x276" 10 || true
wait_pixel 220 182 "$(unique_pixel 310 289)" 10 || true
tie=$(screenshot native_tie)
expect_eq "tie goes to even" "$(unique_pixel 310 289)" "$(pixel "$tie" 220 182)"
expect_eq "stretched by 412 / 290" "$(unique_pixel $(view_from 310 289 414 276 411 273))" \
  "$(pixel "$tie" $((220 + 411)) $((182 + 273)))"
xdotool mousemove 450 350 key F2
wait_name "1.18774249742656 倍" 10 || true
expect_eq "size after F2" "300x200" "$(geometry)"
# The view keeps what the last move rendered (from 310, 289), stretched over
# the smaller client (its segments kept from the larger size).
check_view "view after F2" 219 181 310 289 "0 0" "150 80" "297 197"

# Ctrl+C: the selection goes to the clipboard as an image (BMP and PNG among
# its targets) and the lens hides.
xdotool mousemove 400 300 key ctrl+c
wait_shown_count 0 ' 倍$' 10 || true
targets=$(xclip -selection clipboard -t TARGETS -o 2>/dev/null || true)
expect_eq "clipboard offers image/bmp" yes "$(grep -qx image/bmp <<<"$targets" && echo yes || echo no)"
expect_eq "clipboard offers image/png" yes "$(grep -qx image/png <<<"$targets" && echo yes || echo no)"
bmp="$SCREENSHOTS/native_clipboard.bmp"
xclip -selection clipboard -t image/bmp -o > "$bmp" 2>/dev/null || true
expect_eq "clipboard picture is the client's size" "300x200" "$(identify -format '%wx%h' "$bmp" 2>/dev/null)"
expect_eq "hidden after the copy" 0 "$(xdotool search --onlyvisible --name ' 倍$' 2>/dev/null | wc -l)"
finish
