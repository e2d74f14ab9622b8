# Start-up to a visible lens window, measured on the X display in DISPLAY
# (Xvfb, or XWayland on a Wayland desktop); sourced by the start-up scripts.
# Milliseconds from launching "$@" to its window showing; the program is ended
# after. One watcher, started before the launch, hears the X server report
# each map as it happens (no polling process competes with the start it
# measures); the first mapped window named as the lens ends the wait.
one_start() {
  local t0 t1 pid line id mapped=
  coproc WATCH { exec xev -root -event substructure 2>/dev/null; }
  sleep 0.3  # the watcher's selection is in place
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  while IFS= read -r line <&"${WATCH[0]}"; do
    case $line in
      MapNotify*) mapped=yes ;;
      *"window 0x"*override*)
        if [ "$mapped" = yes ]; then
          id=${line##*window }
          id=${id%%,*}
          [[ $(xdotool getwindowname "$id" 2>/dev/null) == *" 倍" ]] && break
        fi
        mapped= ;;
      *) mapped= ;;
    esac
  done
  t1=$(date +%s%N)
  kill "$WATCH_PID" 2>/dev/null || true
  kill "$pid" 2>/dev/null || true  # the program itself, Wine's loader included
  wait "$pid" 2>/dev/null || true
  while xdotool search --onlyvisible --name ' 倍$' >/dev/null 2>&1; do sleep 0.05; done
  echo $(((t1 - t0) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Start-up to the first picture (bench/first_view): one launch after the
# other, the milliseconds of each a line.
first_views() {  # first_view launches root|window lens|floor program
  local _
  for _ in $(seq "$2"); do
    QT_QPA_PLATFORM=xcb "$1" "$4" "$3" "$5"
    sleep 0.3
  done
}
