# The Linux program's saves under faults, through the save dialog: a full
# disk (a 64 KiB tmpfs, filled) keeps the old file byte for byte and leaves
# nothing else, and a read-only disk takes nothing; each shows the error box.
# The program starts in the disk's folder, where the dialog first opens, so
# only a name is typed.
source "$(dirname "$0")/lib.sh"
VIZZEL_EXE=$(realpath "$VIZZEL_EXE")
SCREENSHOTS=$(realpath "$SCREENSHOTS")
full="$SCREENSHOTS/../fulldisk" readonly_disk="$SCREENSHOTS/../readonlydisk"
mkdir -p "$full" "$readonly_disk"
if ! { mountpoint -q "$full" || mount -t tmpfs -o size=64k tmpfs "$full"; } ||
   ! { mountpoint -q "$readonly_disk" || mount -t tmpfs -o ro,size=64k tmpfs "$readonly_disk"; }; then
  skip "could not mount a small tmpfs for the disk drills"
fi
trap 'cleanup; cd /; umount "$full" "$readonly_disk" 2>/dev/null || true' EXIT
rm -rf "${full:?}"/*
head -c 10000 /dev/urandom > "$full/old.bmp"
cp "$full/old.bmp" "$SCREENSHOTS/old.bmp.copy"
# The rest of the disk filled, then a little freed: the 180,054-byte BMP fits nowhere.
dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null || true
truncate -s -8192 "$full/filler"
pattern_on_root

save_bmp_in() {  # folder name: the program started there saves a BMP through the dialog
  cd "$1"
  start_native_lens
  xdotool mousemove 400 300 key Return
  save_bmp_through_dialog "$2"
}
error_box_shown() {  # name of the screenshot
  local shown=no
  [ -n "$(find_window '^Vizzel$' 10)" ] && shown=yes
  screenshot "$1" >/dev/null
  echo "$shown"
}
error_box_closed() {
  wait_shown_count 0 '^Vizzel$' 10 || true
}

save_bmp_in "$full" old.bmp
expect_eq "full disk: the error box" yes "$(error_box_shown native_full_disk)"
xdotool key Return
error_box_closed
expect_eq "full disk: the old file byte for byte" same \
  "$(cmp -s "$full/old.bmp" "$SCREENSHOTS/old.bmp.copy" && echo same || echo changed)"
expect_eq "full disk: nothing else left" "filler old.bmp" "$(ls -A "$full" | sort | tr '\n' ' ' | sed 's/ $//')"
expect_eq "full disk: the lens stays" 1 "$(xdotool search --onlyvisible --name ' 倍$' | wc -l)"
stop_program

save_bmp_in "$readonly_disk" saved
expect_eq "read-only disk: the error box" yes "$(error_box_shown native_read_only_disk)"
xdotool key Return
error_box_closed
expect_eq "read-only disk: the lens stays" 1 "$(xdotool search --onlyvisible --name ' 倍$' | wc -l)"
rm -f "$SCREENSHOTS/old.bmp.copy"
finish
