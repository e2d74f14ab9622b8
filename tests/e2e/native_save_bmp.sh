# The Linux program saves the selection as a BMP file through the save dialog
# (Qt's own, in Japanese), then takes No for opening it.
source "$(dirname "$0")/lib.sh"
out=$(scratch_folder native_save_bmp)
unique_pattern_on_root
start_native_lens '倍'
xdotool mousemove 400 300 key Return
# A move to (261, 180) puts the view where the window is.
xdotool key Right
wait_place "261,180 300x200" 10 || true

save_bmp_through_dialog "$out/saved"
answer_open_question n
bmp="$out/saved.bmp"
expect_eq "file written with the default extension" yes "$([ -f "$bmp" ] && echo yes || echo no)"
expect_eq "BMP signature" "BM" "$(head -c 2 "$bmp" 2>/dev/null)"
# At the screen's depth: 24 bits on this display.
expect_eq "BMP size (300 x 200 at 24 bits)" "$((54 + 300 * 3 * 200))" "$(stat -c %s "$bmp" 2>/dev/null)"
# The snapshot takes the shot from the view origin (268, 208), the client's
# 300 x 200 pixels stretched to 300 * 300 / 292 = 308 by 200 * 200 / 173 = 231.
for p in "1 1" "150 80" "298 198"; do
  set -- $p
  expect_eq "saved pixel $1,$2" "$(unique_pixel $((268 + (2 * $1 + 1) * 300 / 616)) $((208 + (2 * $2 + 1) * 200 / 462)))" \
    "$(pixel "$bmp" $1 $2)"
done
expect_eq "only the file in the folder" "saved.bmp" "$(ls -A "$out")"
expect_eq "the lens stays after No" 1 "$(xdotool search --onlyvisible --name ' 倍$' | wc -l)"
finish
