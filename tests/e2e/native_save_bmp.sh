# The Linux program saves the selection as a BMP file through the save dialog
# (Qt's own, in Japanese), then takes No for opening it.
source "$(dirname "$0")/lib.sh"
out=$(scratch_folder native_save_bmp)
unique_pattern_on_root
start_native_lens '倍'
xdotool mousemove 400 300 key Return
# A move of the client to (265, 203) puts the view there (the design size:
# the view origin is the client's place).
xdotool key Right
wait_place "265,203 292x173" 10 || true

save_bmp_through_dialog "$out/saved"
answer_open_question n
bmp="$out/saved.bmp"
expect_eq "file written with the default extension" yes "$([ -f "$bmp" ] && echo yes || echo no)"
expect_eq "BMP signature" "BM" "$(head -c 2 "$bmp" 2>/dev/null)"
# At the screen's depth: 24 bits on this display.
expect_eq "BMP size (292 x 173 at 24 bits)" "$((54 + 292 * 3 * 173))" "$(stat -c %s "$bmp" 2>/dev/null)"
# The snapshot takes the client's 292 x 173 pixels of the shot from the view
# origin (265, 203), unstretched at the design size.
for p in "1 1" "150 80" "291 172"; do
  set -- $p
  expect_eq "saved pixel $1,$2" "$(unique_pixel $((265 + $1)) $((203 + $2)))" "$(pixel "$bmp" $1 $2)"
done
expect_eq "only the file in the folder" "saved.bmp" "$(ls -A "$out")"
expect_eq "the lens stays after No" 1 "$(xdotool search --onlyvisible --name ' 倍$' | wc -l)"
finish
