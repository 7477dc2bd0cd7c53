# The same script played twice gives byte-identical host calls and the same final picture, and a run
# recorded with --record and replayed with --script gives the host calls of the recorded run.
source "$(dirname "$0")/common.sh"

road_script 1 >road.txt
echo "330 screenshot blast.png" >>road.txt
for run in 1 2; do
    mkdir "$run"
    (cd "$run" && "$wexolo" --headless --trace-host --resources "$resources" --data-dir data --frames 700 --script ../road.txt \
        --screenshot last.png >trace.txt) || fail "run $run exited with $?"
done
cmp 1/trace.txt 2/trace.txt || fail "the two runs called the host differently"
grep -q 'rankingReportScore(1, 1)' 1/trace.txt || fail "the road did not clear stage 1"
cmp 1/blast.png 2/blast.png || fail "the frames during the blast differ"
cmp 1/last.png 2/last.png || fail "the last frames differ"

# Record a run, replay the recording: the same calls.
"$wexolo" --headless --trace-host --resources "$resources" --data-dir rec-data --frames 700 --script road.txt --record recorded.txt \
    >recorded-trace.txt || fail "the recording run exited with $?"
grep -q '^200 down ' recorded.txt || fail "the recording lacks the bomb touch: $(cat recorded.txt)"
"$wexolo" --headless --trace-host --resources "$resources" --data-dir replay-data --frames 700 --script recorded.txt >replay-trace.txt ||
    fail "the replay exited with $?"
cmp recorded-trace.txt replay-trace.txt || fail "the replay called the host differently from the recorded run"
echo "repeatable runs; the recording replays to the same host calls"
