# The Linux program when its X server goes away under it (the desktop
# session ends, a remote display drops): it ends by itself, cleanly, without
# a crash, even with the refresh timer asking the server on its next tick.
# Runs on an X server of its own, which it ends.
source "$(dirname "$0")/../../scripts/display.sh"
display_start
source "$(dirname "$0")/lib.sh"
trap 'cleanup; display_stop' EXIT
unique_pattern_on_root
start_native_lens
xdotool mousemove 400 300 key Return
wait_pixel 265 204 "$(unique_pixel 260 207)" 10 || true

kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=
for _ in $(seq 100); do kill -0 "$PROGRAM_PID" 2>/dev/null || break; sleep 0.1; done
ended=$(kill -0 "$PROGRAM_PID" 2>/dev/null && echo "still running" || echo ended)
status=0
[ "$ended" = ended ] && { wait "$PROGRAM_PID" || status=$?; PROGRAM_PID=; }
expect_eq "the program ends within 10 s" ended "$ended"
expect_eq "it ends with a status, not a signal" yes "$([ "$status" -gt 0 ] && [ "$status" -lt 128 ] && echo yes || echo "no ($status)")"
finish
