# Sourced by the soak scripts: the rounds they drive either program through,
# and what they wait on. The sourcing script defines, for its program,
#   point_in            the mouse into the lens, so the keys go to it
#   copy_and_restore    Ctrl+C (the lens hides), then "復帰" from the icon's menu
#   save_once NAME      a BMP save through the save dialog, No to opening it
#   memory              the program's resident and virtual size

# Waits until the lens is shown (1) or hidden (0); false after 10 s.
wait_shown() { wait_shown_count "$1" ' 倍$' 10; }
# Waits until the program has caught up with the keys sent to it: its window
# stays put for half a second.
settle() {
  local last="" now
  while :; do
    now=$(xdotool getwindowgeometry "$WINDOW" 2>/dev/null | tr -d '\n')
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.5
  done
}

soak_rounds() {  # keys cycles saves
  local before t0 i
  point_in
  # One round of everything first, so that what is made once is made.
  xdotool key Right Left shift+Up shift+Down
  copy_and_restore
  save_once warmup
  before=$(memory)
  echo "soak: before: $before"

  t0=$SECONDS
  for ((i = 0; i < $1 / 8; i++)); do
    point_in
    xdotool key Right Right Down Left Left Up shift+Up shift+Down
  done
  settle
  echo "soak: $(($1 / 8 * 8)) key presses in $((SECONDS - t0)) s: $(memory)"

  t0=$SECONDS
  for ((i = 0; i < $2; i++)); do copy_and_restore; done
  echo "soak: $2 copy-hide-restore cycles in $((SECONDS - t0)) s: $(memory)"

  t0=$SECONDS
  for ((i = 0; i < $3; i++)); do save_once "s$((i % 3))"; done
  echo "soak: $3 saves in $((SECONDS - t0)) s: $(memory)"
  echo "soak: after: $(memory) (before: $before)"
}
