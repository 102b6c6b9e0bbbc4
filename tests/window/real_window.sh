#!/usr/bin/env bash
# The window build in a real X server (Xvfb): Play is clicked with a real pointer event, level 1's first
# move is made with two more, the trace shows the move, and a quit through the exit panel saves the game.
# Skipped (status 77) with the reason where no X server can be started here.
# Usage: real_window.sh PLANKFALL_BINARY
set -uo pipefail
bin=$1
skip() { echo "SKIPPED: $*"; exit 77; }
fail() {
    echo "FAILED: $*"
    [ -f "$work/trace.jsonl" ] && tail -n 20 "$work/trace.jsonl"
    [ -f "$work/game.log" ] && cat "$work/game.log"
    exit 1
}
command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/deps installs xvfb)"
command -v xdotool >/dev/null || skip "xdotool is not installed (scripts/deps installs xdotool)"

work=$(mktemp -d)
xpid=
gpid=
cleanup() {
    [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || skip "no X server could be started: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
export DISPLAY=":$(head -n 1 "$work/display")"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

# Waits up to $2 seconds for a line of the trace that matches $1.
await() {
    for _ in $(seq $(( $2 * 10 ))); do
        grep -q "$1" "$work/trace.jsonl" 2>/dev/null && return 0
        kill -0 "$gpid" 2>/dev/null || fail "the game ended while waiting for $1"
        sleep 0.1
    done
    fail "no trace line matching $1 within $2 s"
}
# A left click at a point of the 720 x 1280 layout, in the window's pixels (450 x 800: scale 0.625).
click() {
    xdotool mousemove --window "$wid" "$(( $1 * 5 / 8 ))" "$(( $2 * 5 / 8 ))" click 1
    sleep 0.3
}
# A world point (units, y up, 128 pixels a unit, centred on the layout) in layout pixels.
world() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", 360 + x * 128, 640 - y * 128 }'; }

"$bin" --data-dir "$work/data" --trace "$work/trace.jsonl" >"$work/game.log" 2>&1 &
gpid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Plankfall$' | head -n 1)
[ -n "$wid" ] || fail "no window named Plankfall appeared"
await '"panel":"MainPanel"' 20

click 360 620  # Play
await '"ev":"part_made"' 5
sleep 0.5
# Level 1's first move: the screw in h1 (-1.4, 0.9) into the empty hole h3 (-1.4, -1.2).
click $(world -1.4 0.9)
await '"ev":"screw_lifted"' 5
sleep 0.4
click $(world -1.4 -1.2)
await '"ev":"screw_placed".*"hole":"Hole_h3"' 5

xdotool key --window "$wid" Escape  # the back key: the exit panel
await '"panel":"ExitPanel"' 5
click 470 700  # Quit
for _ in $(seq 100); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$gpid" 2>/dev/null && fail "the game did not end after Quit"
wait "$gpid"
status=$?
gpid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
grep -q '"ev":"quit_requested"' "$work/trace.jsonl" || fail "no quit_requested in the trace"
[ -s "$work/data/prefs.json" ] || fail "nothing was saved in the data folder"
grep -q '"Exit_Panel: Exited: Level_1"' "$work/data/events.jsonl" || fail "the quit was not reported to the event log"
echo "passed: Play, level 1's first move and a saving quit through real pointer events"
