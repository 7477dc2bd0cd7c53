# Going to the background during play opens the pause panel; coming back leaves the game paused, so
# nothing more happens until the panel's button. On the title the game carries on after it returns.
source "$(dirname "$0")/common.sh"

solution=$(stage_solution 1)
cat >play.txt <<SCRIPT
20 down 160 300
22 up 160 300
40 background
# a bomb touch while away is dropped with the frame loop stopped
50 down $solution
52 up $solution
60 foreground
SCRIPT
"$wexolo" --headless --mute --trace-host --resources "$resources" --stage 1 --data-dir data --frames 400 --script play.txt \
    --screenshot paused.png >trace.txt || fail "exited with $?"
expect_in_order trace.txt 'host: onSceneEnter(0)' 'host: onSceneEnter(4)'
expect_absent trace.txt 'host: rankingReportScore(1, 1)'

# The same bomb touch without the trip to the background clears the stage: the pause is what held it.
grep -v -e background -e foreground play.txt >stay.txt
"$wexolo" --headless --mute --trace-host --resources "$resources" --stage 1 --data-dir data2 --frames 400 --script stay.txt \
    >stay-trace.txt || fail "exited with $?"
expect_absent stay-trace.txt 'host: onSceneEnter(4)'
expect_in_order stay-trace.txt 'host: onSceneEnter(0)' 'host: rankingReportScore(1, 1)'
echo "the background paused the game in play"
