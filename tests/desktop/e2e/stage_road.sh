# Stage 1 played from the title through stage select to its clear screen: the host calls of that road,
# and on the next launch with the same saved progress stage 2 can be started, which a fresh one cannot.
source "$(dirname "$0")/common.sh"

road_script 1 >road.txt
"$wexolo" --headless --mute --trace-host --resources "$resources" --data-dir data --frames 700 --script road.txt \
    --screenshot clear.png >trace.txt || fail "the road run exited with $?"
expect_in_order trace.txt \
    'host: setWindowSize(320, 569)' \
    'host: onSceneEnter(1)' \
    'host: reportFlurryWithEvent("T_GAME_START")' \
    'host: onSceneEnter(5)' \
    'host: reportFlurryWithEvent("T_GAME_START")' \
    'host: onSceneEnter(0)' \
    'host: rankingReportScore(1, 1)' \
    'host: onSceneEnter(2)' \
    'host: reportFlurryWithGameCount(1)' \
    'host: showOptionalAd(1)'
[ -s clear.png ] || fail "no screenshot of the clear screen"
[ -s data/UserDefault.sqlite ] || fail "no settings store in the data directory"

cat >stage2.txt <<SCRIPT
30 down $title_start
32 up $title_start
100 down $(stage_button_x 2) $stage_button_y
102 up $(stage_button_x 2) $stage_button_y
SCRIPT
"$wexolo" --headless --mute --trace-host --resources "$resources" --data-dir data --frames 200 --script stage2.txt >again.txt ||
    fail "the second launch exited with $?"
expect_in_order again.txt 'host: onSceneEnter(5)' 'host: reportFlurryWithEvent("T_GAME_START")' \
    'host: onSceneEnter(0)'

# Fresh progress: stage 2 is locked, its button does nothing.
"$wexolo" --headless --mute --trace-host --resources "$resources" --data-dir fresh --frames 200 --script stage2.txt >fresh.txt ||
    fail "the fresh launch exited with $?"
expect_in_order fresh.txt 'host: onSceneEnter(5)'
expect_absent fresh.txt 'host: onSceneEnter(0)'
echo "stage 1 cleared from the title; stage 2 unlocked for the next launch"
