# What a desktop player meets in a real window on a virtual display: the window's icon and smallest
# size; a window resized to another shape shows the whole game letterboxed, the clicks reaching it
# through the bars' offset; sharing reaches the clipboard and the pictures folder, the maker's apps
# the browser; Escape is the phone's back key (stage select back to the title, pause in play, back to
# the game from the pause panel); F11 and Alt+Enter ask for full screen and back; the
# recording of it all replays headless to the same host calls. Run as window_desktop.sh WEXOLO
# SOURCE_DIR WINDOW_MANAGER_ACTS; skipped (exit code 77) where the virtual display cannot start.
source "$(dirname "$0")/common.sh"
source "$source_dir/tests/desktop/e2e/xvfb.sh"
acts=$3

skip() {
    echo "SKIPPED: $*"
    exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
for tool in xdotool import xprop xclip; do
    command -v $tool >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

start_xvfb 1024x1024x24
cleanup() {
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
    [ -n "${watcher:-}" ] && kill "$watcher" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The game's 450x800 frame letterboxed in the window: window pixels per window unit and the frame's
# left edge. Set by letterbox_in WIDTH HEIGHT.
letterbox_in() {
    read -r unit left top < <(awk -v w="$1" -v h="$2" 'BEGIN {
        fit = w / 450 < h / 800 ? w / 450 : h / 800
        unit = 450 / 320 * fit
        printf "%.6f %.3f %.3f\n", unit, (w - 450 * fit) / 2, (h - 569 * unit) / 2 }')
}

click() {
    local x y
    x=$(awk -v u="$1" -v s="$unit" -v l="$left" 'BEGIN { printf "%d", l + u * s }')
    y=$(awk -v u="$2" -v s="$unit" -v t="$top" 'BEGIN { printf "%d", t + (569 - u) * s }')
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    sleep 0.1
    xdotool mouseup 1
}
press() { xdotool key --window "$window" "$1"; }

# The crop (WxH+X+Y) of the window's pixels between the game points X0,Y0 and X1,Y1.
crop_of() {
    awk -v x0="$1" -v y0="$2" -v x1="$3" -v y1="$4" -v s="$unit" -v l="$left" -v t="$top" 'BEGIN {
        printf "%dx%d+%d+%d\n", (x1 - x0) * s, (y0 - y1) * s, l + x0 * s, t + (569 - y0) * s }'
}

# A stage in play: its pause button lit (grey, and Escape unheard, until the first tap starts it) and
# the help picture over the stage gone.
play_started() {
    local lit card
    lit=$(convert "$1" -crop "$(crop_of 10 564 46 528)" -colorspace gray -format '%[fx:int(1000*maxima)]' info:)
    card=$(convert "$1" -crop "$(crop_of 37 427 103 142)" -colorspace gray -format '%[fx:int(1000*mean)]' info:)
    [ "$lit" -gt 750 ] && [ "$card" -lt 100 ]
}

# Repeats the action (the words after the first two) until the trace holds the host call $1 at least
# $2 times: a screen fading in takes no touch or key yet, however long that takes on this machine.
# Each try waits three seconds for the call, so that a loaded machine's slow frames rarely see an
# action that did take repeated.
until_traced() {
    local call=$1 times=$2 try wait
    shift 2
    for try in $(seq 20); do
        "$@"
        for wait in $(seq 30); do
            [ "$(grep -cxF "host: $call" trace.txt)" -ge "$times" ] && return
            sleep 0.1
        done
    done
    fail "no $call (x$times) after 20 tries of '$*': $(cat trace.txt)"
}

# Repeats the action (the words after the first) until the window's frame passes the check $1, run on
# a fresh screenshot shot.png; each try gives the frame three seconds to show it.
until_shown() {
    local check=$1 try wait
    shift
    for try in $(seq 20); do
        "$@"
        for wait in $(seq 10); do
            import -window "$window" shot.png && "$check" shot.png && return
            sleep 0.2
        done
    done
    fail "the frame never passed $check after 20 tries of '$*': $(cat trace.txt)"
}

# A browser launcher that writes down its arguments, one a line.
mkdir bin
cat >bin/xdg-open <<'LAUNCHER'
#!/bin/sh
for argument in "$@"; do echo "argument: $argument"; done >>"$(dirname "$0")/../launched.txt"
LAUNCHER
chmod +x bin/xdg-open
export PATH="$work/bin:$PATH"
export XDG_PICTURES_DIR="$work/pictures"

frames=3600
"$wexolo" --mute --trace-host --data-dir data --record recorded.txt --frames $frames >trace.txt 2>err.txt &
game=$!
window=$(timeout 20 xdotool search --sync --name '^Wexolo$' | head -n 1) || fail "no window: $(cat err.txt)"
[ -n "$window" ] || fail "no window"

# The icon (256 x 256, the menu entry's) and the smallest size, as the window tells a window manager.
xprop -id "$window" -len 8 _NET_WM_ICON | grep -qF 'Icon (256 x 256)' ||
    fail "no 256x256 window icon: $(xprop -id "$window" -len 8 _NET_WM_ICON)"
xprop -id "$window" WM_NORMAL_HINTS | grep -qF 'minimum size: 200 by 200' ||
    fail "no smallest window size: $(xprop -id "$window" WM_NORMAL_HINTS)"

# Wider than tall: the whole portrait game in the middle, black bars on either side.
xdotool windowmove "$window" 0 0 windowsize "$window" 800 600
letterbox_in 800 600
# Shot again until a frame drawn at the new size is there (a loaded machine draws it late); the checks
# below then judge that frame.
for wait in $(seq 50); do
    import -window "$window" wide.png
    [ "$(identify -format '%wx%h' wide.png)" = 800x600 ] &&
        [ "$(convert wide.png -format '%[fx:int(255*(r+g+b))]' -crop 1x1+20+300 info:)" = 0 ] &&
        [ "$(convert wide.png -crop 300x560+250+20 -format '%k' info:)" -gt 64 ] && break
    sleep 0.1
done
[ "$(identify -format '%wx%h' wide.png)" = 800x600 ] || fail "the window is $(identify -format '%wx%h' wide.png)"
for x in 20 $((${left%.*} - 3)) $((800 - ${left%.*} + 3)) 780; do
    pixel=$(convert wide.png -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop "1x1+$x+300" info:)
    [ "$pixel" = 0,0,0 ] || fail "the bar at x=$x is $pixel, not black"
done
colours=$(convert wide.png -crop "300x560+250+20" -format '%k' info:)
[ "$colours" -gt 64 ] || fail "the letterboxed game shows $colours colours: blank"

# Through the letterbox: the title's share puts its text on the clipboard and its picture in the
# pictures folder; the maker's apps open in the browser, the address one argument of its own.
until_traced 'reportFlurryWithEvent("T_TWITTER")' 1 click 69 496
for wait in $(seq 50); do
    [ -s pictures/wexolo-share-1.png ] && break
    sleep 0.1
done
[ -s pictures/wexolo-share-1.png ] || fail "no shared picture in the pictures folder: $(grep '^desktop: ' trace.txt)"
clipboard=$(timeout 5 xclip -o -selection clipboard) || fail "nothing on the clipboard"
[[ "$clipboard" == *"#Quibra"*"https://play.google.com/store/apps/details?id=jp.co.quibra.Wexolo" ]] ||
    fail "the clipboard holds: $clipboard"
until_traced 'launchWebView("quibra_appinfo")' 1 click 236 98
for wait in $(seq 50); do
    [ -s launched.txt ] && break
    sleep 0.1
done
[ "$(cat launched.txt 2>/dev/null)" = "argument: https://play.google.com/store/apps/details?id=jp.co.quibra.Wexolo" ] ||
    fail "the browser was started with: $(cat launched.txt 2>/dev/null)"

# Start, then Escape back to the title, start again, stage 1, tap to start.
read -r sx sy <<<"$title_start"
until_traced 'onSceneEnter(5)' 1 click "$sx" "$sy"
until_traced 'onSceneEnter(1)' 2 press Escape
until_traced 'onSceneEnter(5)' 2 click "$sx" "$sy"
until_traced 'onSceneEnter(0)' 1 click "$(stage_button_x 1)" "$stage_button_y"
until_shown play_started click 160 300
# Escape in play opens the pause panel; Escape there goes back to the game.
until_traced 'onSceneEnter(4)' 1 press Escape
until_traced 'onSceneEnter(0)' 2 press Escape

# Full screen asked of the window manager, and left again.
"$acts" watch-full-screen "$window" 2 >full-screen.txt &
watcher=$!
for wait in $(seq 50); do
    grep -q watching full-screen.txt && break
    sleep 0.1
done
press F11
for wait in $(seq 50); do
    grep -qx 'full screen on' full-screen.txt && break
    sleep 0.1
done
press alt+Return
wait "$watcher" || fail "full screen was not asked for and left: $(cat full-screen.txt)"
watcher=""
[ "$(grep -v watching full-screen.txt | tr '\n' ' ')" = "full screen on full screen off " ] ||
    fail "full screen requests: $(cat full-screen.txt)"

"$acts" close "$window"
status=0
wait "$game" || status=$?
game=""
[ "$status" = 0 ] || fail "the windowed game exited with $status: $(cat err.txt)"
[ "$(grep -c ' back$' recorded.txt)" -ge 3 ] || fail "the back key was not recorded: $(cat recorded.txt)"
grep -q ' down .* mouse$' recorded.txt || fail "the clicks were not recorded as a mouse's: $(cat recorded.txt)"

# The recording replays, in the default window size, to the same calls: played on for ten seconds
# after its last event, as the window was left open after it.
last=$(tail -n 1 recorded.txt | cut -d' ' -f1)
"$wexolo" --headless --mute --trace-host --data-dir replay-data --frames $((last + 600)) \
    --script recorded.txt >replay.txt || fail "the replay exited with $?"
host_calls trace.txt >live-calls.txt
host_calls replay.txt >replay-calls.txt
cmp live-calls.txt replay-calls.txt || fail "the replay called the host differently: $(diff live-calls.txt replay-calls.txt)"
echo "window_desktop: icon, smallest size, letterboxed at 800x600 with clicks through it, share and" \
    "browser answered, Escape as back three ways, full screen on and off, the recording replays"
