# The lens on the Wayland desktop, read as the program drew it: its window's
# pixels from XWayland, the pattern's pixels its view should show, and a
# move as the desktop makes one. Sourced after ../e2e/lib.sh, with WINDOW set.

# The lens's client area as the program drew it: the file's path.
lens_image() {  # name
  local f="$SCREENSHOTS/$1.png"
  import -window "$WINDOW" "$f" 2>/dev/null && echo "$f"
}
about_shows() { local f; f=$(lens_image .about) && [ "$(pixel "$f" 20 20)" = "255,238,204" ]; }
# The view's three points as shown: its corner, its middle, its far corner.
shown_view() {  # [name]
  local f cw ch
  read -r _ _ cw ch < <(client_area "$WINDOW")
  f=$(lens_image "${1:-.view}") || return 0
  pixels "$f" 1 1 $((cw / 2)) $((ch / 2)) $((cw - 2)) $((ch - 2))
}
# The pattern's pixels (view_source ...) the same three points should show
# where the lens is now; inverted with `invert` 1; with `mirror` 1 from the
# shot flipped left to right, as the mirror flips it whole (the pattern's
# screen is 1280 wide).
expected_view() {  # [invert [mirror]]
  local x y cw ch p sx sy r g b out=
  read -r x y cw ch < <(client_area "$WINDOW")
  for p in "0 0" "$((cw / 2 - 1)) $((ch / 2 - 1))" "$((cw - 3)) $((ch - 3))"; do
    read -r sx sy < <(view_source "$x" "$y" "$cw" "$ch" $p)
    [ "${2:-0}" = 1 ] && sx=$((1279 - sx))
    IFS=, read -r r g b <<<"$(unique_pixel "$sx" "$sy")"
    [ "${1:-0}" = 1 ] && { r=$((255 - r)) g=$((255 - g)) b=$((255 - b)); }
    out+="$r,$g,$b "
  done
  echo "$out"
}
# Moves the lens's client area to (x, y) as the desktop moves a window.
lens_at() { [ "$(client_area "$WINDOW" | cut -d" " -f1,2)" = "$1 $2" ]; }
# Whether sway has the lens among its windows: an X window shown again is
# mapped on the X server a moment before sway gives it a place of its own.
sway_has_lens() { swaymsg -t get_tree 2>/dev/null | grep -q '"class": "vizzel"'; }
move_lens() {  # x y
  wait_for 10 sway_has_lens || true
  sway_command "[class=vizzel] move position $1 $2"
  wait_for 10 lens_at "$1" "$2" || true
}
# A command to sway, as a user's key binding runs it; one sway refuses (no
# window of that title, say) fails the check with what sway said and the
# windows it had, and the test goes on.
sway_command() {  # command
  local said
  said=$(swaymsg "$1" 2>&1) && return 0
  echo "FAIL: sway refused \"$1\": $(tr -s '\n ' ' ' <<<"$said"); its windows: $(swaymsg -t get_tree 2>/dev/null |
    grep -o '"name": "[^"]*"' | tr '\n' ' ')"
  FAILED=1
}

# Whether a name on the session bus has an owner.
owned() {  # bus name
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
}
