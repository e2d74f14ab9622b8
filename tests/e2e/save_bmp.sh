# Saving the selection as a BMP file through the real save dialog, then
# answering the question with No.
source "$(dirname "$0")/lib.sh"
pattern_on_root
out=/tmp/vizzel_e2e_save
rm -rf "$out" && mkdir -p "$out"
trap 'cleanup; rm -rf "$out"' EXIT
start_program '1 倍'
xdotool key Return
sleep 0.5

# The menu by the keyboard: up from the bottom to "選択部分を保存", into its submenu, B.
xdotool mousemove 400 300 click 3
sleep 0.4
xdotool key Up Up Up Right b
dialog=$(find_window '保存|Save' 15)
sleep 0.8
screenshot save_dialog >/dev/null
xdotool key --window "$dialog" ctrl+a
xdotool type --delay 20 'Z:\tmp\vizzel_e2e_save\saved'
xdotool key Return
question=$(find_window '確認' 15)
sleep 0.5
screenshot open_question >/dev/null
xdotool key n
sleep 0.5
expect_eq "file written with the default extension" yes "$([ -f "$out/saved.bmp" ] && echo yes || echo no)"
expect_eq "BMP signature" "BM" "$(head -c 2 "$out/saved.bmp" 2>/dev/null)"
expect_eq "BMP size (292 x 173 at 32 bits)" "$((54 + 292 * 4 * 173))" "$(stat -c %s "$out/saved.bmp" 2>/dev/null)"
expect_eq "the lens stays after No" 1 "$(xdotool search --onlyvisible --name '1 倍' | wc -l)"
finish
