#!/usr/bin/env bash
# The real game in a real X window: driven by real key and mouse events, resized to landscape, then closed as a
# player would close it. Passes when it quits with status 0 and logs no error.
set -euo pipefail
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
close_window="$here/../../tools/xwindow/close-window.py"
work="$(mktemp -d)"
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$work" >"$work/game.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 300); do
    window="$(xdotool search --name "Wendle Jinks" 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; cat "$work/game.log"; exit 1; }

sleep 1
xdotool keydown --window "$window" Right; sleep 0.5; xdotool keyup --window "$window" Right
xdotool key --window "$window" space
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) mousedown 1
for _ in $(seq 6); do xdotool mousemove_relative -- -25 0; sleep 0.05; done
xdotool mouseup 1
xdotool windowsize "$window" 960 540
sleep 1
python3 "$close_window" "$window"

status=0
for _ in $(seq 100); do kill -0 $game_pid 2>/dev/null || break; sleep 0.1; done
wait $game_pid || status=$?
cat "$work/game.log"
[ $status -eq 0 ] || { echo "the game quit with status $status"; exit 1; }
if grep -q "^error:" "$work/game.log"; then echo "the game logged an error"; exit 1; fi
echo "the game opened, took keys and the mouse, turned to landscape and closed cleanly"
