# The portal's rarer answers, from a backend of the tests' own chosen for
# the desktop's Screenshot portal: a refusal, a cancel, no answer at all, an
# image at twice the layout's size, and a slow answer at start-up. A shot
# that fails says so in one box ("画面を取り込めません.") for a run of
# failures, and the lens keeps the shot it had: grey when it never had one.
# Every file the backend wrote is deleted once read.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lens_view.sh"
source "$(dirname "$0")/fake_portal.sh"
answer refuse

# Refused at start-up: the box once, then a grey lens.
VIZZEL_PORTAL_WAIT=3 "$VIZZEL_EXE" 2>"$SESSION_DIR/vizzel.log" &
PROGRAM_PID=$!
# The box waits while another window has the keyboard: the capture is not
# over until it is answered, so no refresh falls due inside it (one would
# ask the portal again, here allowed, and show its shot).
box 20 >/dev/null
answer double
sway_command '[title="^pattern$"] focus'
sleep 3
expect_eq "refused at start-up: no shot asked for while its box waits" 1 "$(requests)"
answer refuse
expect_box "refused at start-up" 20
WINDOW=$(find_window " 倍$" 20)
[ -n "$WINDOW" ] || { echo "FAIL: no lens window"; cat "$SESSION_DIR/vizzel.log"; exit 1; }
wait_for 10 about_shows || echo "FAIL: the about panel did not show"
lens_keys Return
move_elsewhere
wait_for 10 prints "$grey" shown_view || true
expect_eq "no shot yet: a grey view" "$grey" "$(shown_view)"

# The refresh asks again (another window has the keyboard) and is refused
# again: no second box while the failures go on.
refresh || echo "FAIL: no refresh"
wait_for 10 prints "$grey" shown_view || true
expect_eq "refused again: still grey" "$grey" "$(shown_view)"
expect_eq "refused again: no second box" 0 "$(shown_count '^Vizzel$')"

# Twice the layout's size: the lens shows the layout's pixels.
answer double
refresh || echo "FAIL: no refresh"
wait_for 10 prints 1 shown_count " 倍$" || true
move_elsewhere
wait_for 20 shows_pattern || true
expect_eq "an image at twice the layout's size" "$(expected_view)" "$(shown_view)"

# Cancelled, and later unanswered: a box for each new run of failures, and
# the lens keeps its shot.
answer cancel
refresh || echo "FAIL: no refresh"
expect_box "cancelled" 20
move_elsewhere
wait_for 10 shows_pattern || true
expect_eq "cancelled: the last shot kept" "$(expected_view)" "$(shown_view)"
answer double
refresh || echo "FAIL: no refresh"
wait_for 10 shows_pattern || true
answer silent
refresh || echo "FAIL: no refresh"
expect_box "no answer in 3 s" 30
move_elsewhere
wait_for 10 shows_pattern || true
expect_eq "no answer: the last shot kept" "$(expected_view)" "$(shown_view)"
# The requests after the first name the lens as the window they belong to.
parent=$(grep '^fake portal: request' "$SESSION_DIR/fake.log" | tail -n 1 | sed 's/.*parent window //')
expect_eq "the request's parent window" "x11:$(printf %x "$WINDOW")" "$parent"
# An answer after the wait (as from a user who allows the desktop's question
# late): the lens has given up on it, and the file it names is deleted.
answer double
refresh || echo "FAIL: no refresh"
wait_for 10 shows_pattern || true
answer late
refresh || echo "FAIL: no refresh"
expect_box "an answer after the wait" 30
answered() { grep -c '^fake portal: answered' "$SESSION_DIR/fake.log"; }
wait_for 10 eval '[ "$(answered)" -ge 1 ]' || echo "FAIL: the late answer was not given"
wait_for 10 no_files || true
expect_eq "an answer after the wait: its file deleted" "" "$(ls "$fake" | grep -v '^mode$')"
stop_program

# A slow answer at start-up, as from a desktop that asks the user first: the
# lens comes with the shot once it is given, and no box (the refresh timer
# does not tick inside the wait).
answer slow
"$VIZZEL_EXE" 2>>"$SESSION_DIR/vizzel.log" &
PROGRAM_PID=$!
WINDOW=$(find_window " 倍$" 20)
answer double
expect_eq "a slow answer at start-up: no box" 0 "$(shown_count '^Vizzel$')"
if [ -n "$WINDOW" ]; then
  wait_for 10 about_shows || echo "FAIL: the about panel did not show"
  lens_keys Return
  move_elsewhere
  wait_for 20 shows_pattern || true
  expect_eq "a slow answer at start-up: the lens shows the shot" "$(expected_view)" "$(shown_view)"
else
  expect_eq "a slow answer at start-up: the lens shows" yes no
fi
stop_program
wait_for 5 no_files || true
expect_eq "the backend's files deleted once read" "" "$(ls "$fake" | grep -v '^mode$')"
finish
