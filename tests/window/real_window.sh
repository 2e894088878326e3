#!/usr/bin/env bash
# The real game in a real X window, played as a newcomer plays it: the age prompt of a first start is answered with
# the mouse, the figure takes a few steps with the space key, falls into the splits, and a second run begins. Then the
# window turns to landscape and back and is closed as a player closes it. Passes when every stage shows in the game's
# log in time, the game quits with status 0 and it logs no error.
#
# Set WENDLE_WINDOW_SHOTS to a folder to keep a picture of the screen at each stage (needs `import`).
set -euo pipefail
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
close_window="$here/../../tools/xwindow/close-window.py"
work="$(mktemp -d)"
log="$work/game.log"
xvfb=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

shot() {
    [ -n "${WENDLE_WINDOW_SHOTS:-}" ] && command -v import >/dev/null || return 0
    mkdir -p "$WENDLE_WINDOW_SHOTS"
    import -window root "$WENDLE_WINDOW_SHOTS/$1.png" 2>/dev/null || true
}

fail() {
    echo "FAILED: $*"
    shot failure
    echo "--- the game's log ---"
    cat "$log" 2>/dev/null || true
    exit 1
}

count() { grep -c -E -- "$1" "$log" 2>/dev/null || true; }

# Waits until the log holds at least COUNT lines matching PATTERN, or fails after SECONDS naming the stage.
wait_for_log() {
    local pattern="$1" seconds="$2" wanted="$3" stage="$4"
    local deadline=$((SECONDS + seconds))
    while [ "$(count "$pattern")" -lt "$wanted" ]; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for $stage"
        [ $SECONDS -lt $deadline ] || fail "no sign of $stage after ${seconds}s (looked for: $pattern)"
        sleep 0.1
    done
}

# Asks the window for a size and waits until the X server reports it.
resize() {
    local width="$1" height="$2"
    xdotool windowsize "$window" "$width" "$height"
    local deadline=$((SECONDS + 10))
    while :; do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        [ "$WIDTH" -eq "$width" ] && [ "$HEIGHT" -eq "$height" ] && break
        [ $SECONDS -lt $deadline ] || fail "the window stayed ${WIDTH}x${HEIGHT} when asked to be ${width}x${height}"
        sleep 0.1
    done
}

# One short step: a quick press, then let go for the leg to land. The first slabs of the street are laid so that
# strides of a third of a second or more soon find a crack.
step() {
    xdotool keydown space
    sleep 0.2
    xdotool keyup space
    sleep 0.8
}

# Takes a few steps, and more until the game has seen RUNS runs begin (a freshly loaded street may miss the first
# press or two); stops early if the figure falls.
walk_until_started() {
    local runs="$1" deadline=$((SECONDS + 20)) taken=0
    while [ "$(count "the run has started")" -lt "$runs" ] || [ $taken -lt 3 ]; do
        if [ "$(count "has fallen")" -ge "$runs" ]; then break; fi
        [ $SECONDS -lt $deadline ] || fail "run $runs did not start after $taken steps"
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while walking into run $runs"
        step
        taken=$((taken + 1))
    done
}

# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

# A fresh data folder: the game has never run here, so it must ask the age.
mkdir "$work/data"
launched_ns=$(date +%s%N)
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --verbose --data-dir "$work/data" >"$log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 300); do
    window="$(xdotool search --name "Wendle Jinks" 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"
# Keys go to the focused window; there is no window manager to give it the focus.
xdotool windowfocus "$window"
wait_for_log "the first frame is on screen" 30 1 "the first frame"
echo "the first frame was on screen within $(( ($(date +%s%N) - launched_ns) / 1000000 )) ms of the launch, seen from outside"

wait_for_log "asking the player's age" 30 1 "the age prompt"
# The prompt lays itself out in the next frame or two; a frame at software rendering speed is well under a second.
sleep 1
shot age-prompt

# The card sits in the middle of the window, 1000 by 580 units, shrunk to the window's width less a margin. The age
# slider spans 800 units, 188 units from the card's top; "Agree" is centred 504 units from it.
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r slider_left slider_y agree_y < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w < 1000 ? w / 1000 - 0.05 : 1
    top = h / 2 - 290 * s
    printf "%d %d %d\n", w / 2 - 400 * s, top + 188 * s, top + 504 * s }')
xdotool mousemove $((X + slider_left + 4)) $((Y + slider_y)) mousedown 1
for _ in $(seq 10); do
    xdotool mousemove_relative -- 12 0
    sleep 0.03
done
xdotool mouseup 1
shot age-chosen
[ "$(count "game scene is ready")" -eq 0 ] || fail "the game scene came before the age was given"
xdotool mousemove $((X + WIDTH / 2)) $((Y + agree_y)) click 1
wait_for_log '"player_age":"[1-9][0-9]*"' 10 1 "an age above 0 agreed to"

wait_for_log "game scene is ready" 60 1 "the game scene"
shot game-scene

# Short steps can land on a crack too, and that is a fall as good as any; but one run must end in the splits from
# holding on, and a fresh run must follow it.
held_fall=0
for run in 1 2 3; do
    walk_until_started "$run"
    shot "run-$run"
    if [ "$(count "has fallen")" -lt "$run" ]; then
        # Held on and on, the legs spread until the figure falls into the splits.
        xdotool keydown space
        wait_for_log "has fallen" 20 "$run" "a fall in run $run while the button is held"
        xdotool keyup space
        held_fall=1
    else
        echo "run $run: the figure stepped on a crack"
    fi
    shot "run-$run-fallen"
    # The end-of-run menu goes on with Space; a figure still learning the ropes starts again by itself.
    deadline=$((SECONDS + 30))
    while [ "$(count "a new run")" -lt "$run" ]; do
        [ $SECONDS -lt $deadline ] || fail "no new run 30s after the fall in run $run"
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended after the fall in run $run"
        sleep 1
        if [ "$(count "a new run")" -lt "$run" ]; then xdotool key space; fi
    done
    if [ $held_fall -eq 1 ]; then break; fi
done
[ $held_fall -eq 1 ] || fail "every run ended on a crack before the button could be held"
walk_until_started $((run + 1))
shot next-run

resize 960 540
sleep 1
shot landscape
step
resize 540 960
sleep 1
shot portrait

python3 "$close_window" "$window"
status=0
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game was still running 10s after its window was closed"
wait "$game_pid" || status=$?
game_pid=""
cat "$log"
[ $status -eq 0 ] || fail "the game quit with status $status"
if grep -q "^error:" "$log"; then fail "the game logged an error"; fi
echo "the game asked the age, took steps, fell, began again, turned to landscape and back and closed cleanly"
