# Saving the selection as a BMP file through the real save dialog, then
# answering the question with No.
source "$(dirname "$0")/lib.sh"
pattern_on_root
out=$(scratch_folder save_bmp)
start_program '1 倍'
xdotool key Return
xdotool mousemove 400 300
save_bmp_through_dialog "$(windows_path "$out/saved")"
answer_open_question n
expect_eq "file written with the default extension" yes "$([ -f "$out/saved.bmp" ] && echo yes || echo no)"
expect_eq "BMP signature" "BM" "$(head -c 2 "$out/saved.bmp" 2>/dev/null)"
expect_eq "BMP size (292 x 173 at 32 bits)" "$((54 + 292 * 4 * 173))" "$(stat -c %s "$out/saved.bmp" 2>/dev/null)"
expect_eq "the lens stays after No" 1 "$(xdotool search --onlyvisible --name '1 倍' | wc -l)"
finish
