# The game in a real window on a virtual display: mouse clicks through the title and stage select start
# stage 1, the screen shows it, and the recording of those clicks replays headless to the same host
# calls. Skipped (exit code 77) where the virtual display cannot start.
source "$(dirname "$0")/common.sh"

skip() {
    echo "SKIPPED: $*"
    exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
# The tools that click and look are part of the set-up (scripts/install-deps): missing, they fail the test.
command -v xdotool >/dev/null || fail "xdotool is not installed (scripts/install-deps installs it)"
command -v import >/dev/null || fail "ImageMagick's import is not installed (scripts/install-deps installs it)"

exec 3<> >(:)
Xvfb -displayfd 3 -screen 0 600x900x24 -nolisten tcp -noreset >xvfb.log 2>&1 &
xvfb=$!
number=""
read -r -t 10 number <&3 || true
[ -n "$number" ] || skip "Xvfb did not start: $(cat xvfb.log)"
export DISPLAY=":$number"
cleanup() {
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

frames=540
"$wexolo" --mute --trace-host --data-dir data --record recorded.txt --frames $frames >trace.txt 2>err.txt &
game=$!
window=$(timeout 20 xdotool search --sync --name '^Wexolo$' | head -n 1) || fail "no window: $(cat err.txt)"
[ -n "$window" ] || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 450 ] && [ "$HEIGHT" = 800 ] || fail "window is ${WIDTH}x${HEIGHT}, not 450x800"

# Window units (320 wide, origin lower left) to window pixels.
click() {
    local x y
    x=$(awk -v u="$1" 'BEGIN { printf "%d", u * 450 / 320 }')
    y=$(awk -v u="$2" 'BEGIN { printf "%d", 800 - u * 450 / 320 }')
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    sleep 0.1
    xdotool mouseup 1
}
sleep 1.5
read -r sx sy <<<"$title_start"
click "$sx" "$sy"
sleep 2
click "$(stage_button_x 1)" "$stage_button_y"
sleep 2.5
import -window root screen.png
status=0
wait "$game" || status=$?
game=""
[ "$status" = 0 ] || fail "the windowed game exited with $status: $(cat err.txt)"

expect_in_order trace.txt 'host: onSceneEnter(1)' 'host: onSceneEnter(5)' 'host: onSceneEnter(0)'
colours=$(identify -format '%k' screen.png)
[ "$colours" -gt 64 ] || fail "the screen shows $colours colours: blank"
grep -q ' down ' recorded.txt || fail "no clicks recorded: $(cat recorded.txt)"

"$wexolo" --headless --mute --trace-host --data-dir replay-data --frames $frames --script recorded.txt \
    >replay.txt || fail "the replay exited with $?"
cmp trace.txt replay.txt || fail "the replay called the host differently: $(diff trace.txt replay.txt)"
echo "window: stage 1 started by mouse clicks ($colours colours on screen); the recording replays"
