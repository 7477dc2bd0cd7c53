# Headless, the game in other shapes and what it prints. A landscape --size plays the portrait game
# inside, letterboxed, and the road of stage 1 (the same script) calls the host exactly as at the
# default size, in a wide, a square and the smallest frame alike. Standard output carries the traces asked
# for and nothing else: none at all without --trace-host or --trace-sound, only "host: ", "sound: "
# (and the desktop's answers, "desktop: ") lines with them, whatever the libraries print. Run as shapes_and_traces.sh WEXOLO SOURCE_DIR.
source "$(dirname "$0")/common.sh"

road_script 1 >road.txt
play() {
    local size=$1 out=$2
    shift 2
    "$wexolo" --headless --mute --resources "$resources" --data-dir "data-$size-$out" --size "$size" \
        --frames 700 --script road.txt "$@" >"$out.txt" 2>"$out.err" || fail "--size $size exited with $?: $(cat "$out.err")"
}

play 450x800 default --trace-host
host_calls default.txt >default-calls.txt
grep -qxF 'host: onSceneEnter(2)' default-calls.txt || fail "stage 1 was not cleared at 450x800"
# label | size | a screenshot pixel on a bar
cases=(
    "landscape|800x450|20 225"
    "square|600x600|20 300"
    "smallest|200x200|5 100"
)
for row in "${cases[@]}"; do
    IFS='|' read -r label size bar <<<"$row"
    play "$size" shaped --trace-host --screenshot shaped.png
    cmp default-calls.txt shaped.txt || fail "$label ($size) called the host differently: $(diff default-calls.txt shaped.txt)"
    [ "$(identify -format '%wx%h' shaped.png)" = "$size" ] || fail "$label: the screenshot is not $size"
    read -r x y <<<"$bar"
    pixel=$(convert shaped.png -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop "1x1+$x+$y" info:)
    [ "$pixel" = 0,0,0 ] || fail "$label: the bar at $x,$y is $pixel, not black"
    w=${size%x*} h=${size#*x}
    colours=$(convert shaped.png -gravity center -crop "$((w / 4))x$((h / 4))+0+0" -format '%k' info:)
    [ "$colours" -gt 16 ] || fail "$label: the middle of the screen shows $colours colours: blank"
done

# Standard output: nothing without traces; with both, their lines alone, and sounds among them.
play 450x800 quiet
[ ! -s quiet.txt ] || fail "standard output without traces: $(head -n 5 quiet.txt)"
play 450x800 both --trace-host --trace-sound
others=$(grep -vE '^(host|sound|desktop): ' both.txt | head -n 5 || true)
[ -z "$others" ] || fail "standard output holds more than the traces: $others"
for line in 'sound: playBackgroundMusic("BGM_Title.mp3", true)' 'sound: playEffect("SE_Enter.mp3", false, 1, 0, 1)' \
    'host: onSceneEnter(2)'; do
    grep -qxF -- "$line" both.txt || fail "'$line' not traced"
done
cmp default-calls.txt <(host_calls both.txt) || fail "the sound trace changed the host calls"
echo "shapes_and_traces: three shapes play the road alike, letterboxed; standard output holds the traces alone"
