# The game in a real window on a virtual display: mouse clicks through the title and stage select start
# stage 1 and the screen shows it; minimising and the focus going elsewhere are one trip to the
# background; the recording of it all replays headless to the same host calls; closing the window quits
# cleanly. Run as window.sh WEXOLO SOURCE_DIR WINDOW_MANAGER_ACTS; skipped (exit code 77) where the
# virtual display cannot start.
source "$(dirname "$0")/common.sh"
acts=$3

# Under WEXOLO_REQUIRE_ALL=1 (scripts/test) the set-up has installed everything: a skip fails instead.
skip() {
    [ "${WEXOLO_REQUIRE_ALL:-}" = 1 ] && fail "missing: $* (the set-up installs it; WEXOLO_REQUIRE_ALL=1)"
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
root=$(xdotool search --maxdepth 0 --name '' | head -n 1)
[ -n "$root" ] || fail "no root window on $DISPLAY"

# Window units (320 wide, origin lower left) to window pixels.
click() {
    local x y
    x=$(awk -v u="$1" 'BEGIN { printf "%d", u * 450 / 320 }')
    y=$(awk -v u="$2" 'BEGIN { printf "%d", 800 - u * 450 / 320 }')
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    sleep 0.1
    xdotool mouseup 1
}

# Clicks at the window units $2 $3 until the trace shows the host call $1: a screen fading in takes no
# touch yet, and how long it fades in wall time depends on how fast this machine draws.
click_until() {
    local call=$1 try wait
    for try in $(seq 20); do
        click "$2" "$3"
        for wait in $(seq 10); do
            grep -qxF "host: $call" trace.txt && return
            sleep 0.1
        done
    done
    fail "no $call after 20 clicks at $2 $3"
}

# The window once it is shown, checked for its title and size.
find_window() {
    window=$(timeout 20 xdotool search --sync --name '^Wexolo$' | head -n 1) || fail "no window: $(cat "$1")"
    [ -n "$window" ] || fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" = 450 ] && [ "$HEIGHT" = 800 ] || fail "window is ${WIDTH}x${HEIGHT}, not 450x800"
}

# Played by mouse: the title's start, stage 1 on stage select, tap to start. Then the window is
# minimised and loses the focus (one trip to the background, told twice), and comes back (one return,
# told twice).
frames=900
"$wexolo" --mute --trace-host --data-dir data --record recorded.txt --frames $frames >trace.txt 2>err.txt &
game=$!
find_window err.txt
read -r sx sy <<<"$title_start"
click_until 'onSceneEnter(5)' "$sx" "$sy"
click_until 'onSceneEnter(0)' "$(stage_button_x 1)" "$stage_button_y"
# Tap to start takes touches once the help picture is in, about a second at full speed.
sleep 3
click 160 300
sleep 1
import -window root screen.png
"$acts" minimise "$window"
xdotool windowfocus "$root"
sleep 1
"$acts" restore "$window"
xdotool windowfocus "$window"
status=0
wait "$game" || status=$?
game=""
[ "$status" = 0 ] || fail "the windowed game exited with $status: $(cat err.txt)"

expect_in_order trace.txt 'host: onSceneEnter(1)' 'host: onSceneEnter(5)' 'host: onSceneEnter(0)' \
    'host: onSceneEnter(4)'
colours=$(identify -format '%k' screen.png)
[ "$colours" -gt 64 ] || fail "the screen shows $colours colours: blank"
grep -q ' down ' recorded.txt || fail "no clicks recorded: $(cat recorded.txt)"
[ "$(grep -c ' background$' recorded.txt)" = 1 ] && [ "$(grep -c ' foreground$' recorded.txt)" = 1 ] ||
    fail "not one trip to the background and back: $(cat recorded.txt)"

"$wexolo" --headless --mute --trace-host --data-dir replay-data --frames $frames --script recorded.txt \
    >replay.txt || fail "the replay exited with $?"
cmp trace.txt replay.txt || fail "the replay called the host differently: $(diff trace.txt replay.txt)"

# Closed as a title bar's close button would: exit code 0 soon after, the last frame written, the
# settings store closed.
"$wexolo" --mute --data-dir closing --screenshot closed.png >closing.txt 2>&1 &
game=$!
find_window closing.txt
sleep 1
"$acts" close "$window"
timeout 10 tail --pid="$game" -f /dev/null || fail "the game did not quit when its window was closed"
status=0
wait "$game" || status=$?
game=""
[ "$status" = 0 ] || fail "closing the window ended the game with $status: $(cat closing.txt)"
[ -s closed.png ] || fail "no last frame from the closed window"
[ -s closing/UserDefault.sqlite ] || fail "no settings store"
[ ! -e closing/UserDefault.sqlite-journal ] && [ ! -e closing/UserDefault.sqlite-wal ] ||
    fail "the settings store was left open"
echo "window: stage 1 started by mouse clicks ($colours colours on screen), one background and return, the" \
    "recording replays; closing the window quits with 0"
