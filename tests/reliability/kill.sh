# Saves that survive being killed: stages played through the title with one data directory, the game
# killed with SIGKILL at a random moment, KILLS times (default 200). After every kill the store opens
# as the next launch would, the unlocked stage never goes down, and a clear whose result step had
# finished before the kill (its score reported to the host: the unlock is written before, the best
# score before the clear screen is entered) is kept.
#   bash kill.sh WEXOLO STORE_PROBE SOURCE_DIR [KILLS]
set -euo pipefail
wexolo=$1
probe=$2
source_dir=$3
kills=${4:-200}
work=$(mktemp -d "${TMPDIR:-/tmp}/wexolo-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_DATA_HOME="$work/xdg" HOME="$work/home"
RANDOM=15

# The shipped stages, played by the road the desktop game's tests take.
resources="$source_dir/Resources"
source "$source_dir/tests/desktop/e2e/road.sh"

# How long a whole play takes here, so that the kills fall anywhere in one on a fast or a slow build.
road_script 1 >script.txt
started=$(date +%s%N)
"$wexolo" --headless --mute --data-dir measure --frames 600 --script script.txt >/dev/null 2>&1 ||
    fail "the uninterrupted play exited with $?"
play_ms=$((($(date +%s%N) - started) / 1000000))

unlocked=0  # nothing saved yet: stage 1 is open all the same
best=0
cleared=0
for ((run = 1; run <= kills; run++)); do
    # A stage of the first row that is open, through the title and stage select, then its solution.
    limit=$((unlocked < 1 ? 1 : unlocked < 5 ? unlocked : 5))
    stage=$((1 + RANDOM % limit))
    road_script "$stage" >script.txt
    "$wexolo" --headless --mute --trace-host --data-dir data --frames 600 --script script.txt >trace.txt 2>err.txt &
    pid=$!
    delay=$(((RANDOM * 32768 + RANDOM) % play_ms))
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    read -r now_unlocked now_best < <("$probe" data) || fail "run $run: the store did not open cleanly"
    ls data | grep -q corrupt && fail "run $run: the store was moved aside as damaged"
    [ "$now_unlocked" -ge "$unlocked" ] || fail "run $run: the unlocked stage went down from $unlocked to $now_unlocked"
    if grep -qxF "host: rankingReportScore($stage, 1)" trace.txt; then
        [ "$now_unlocked" -gt "$stage" ] || fail "run $run: stage $stage was cleared but $now_unlocked is the unlocked stage"
        cleared=$((cleared + 1))
    fi
    if grep -qxF "host: onSceneEnter(2)" trace.txt && grep -qxF "host: rankingReportScore($stage, 1)" trace.txt; then
        [ "$now_best" -ge "$stage" ] || fail "run $run: stage $stage's clear is not the best score ($now_best)"
    fi
    [ "$now_best" -ge "$best" ] || fail "run $run: the best score went down from $best to $now_best"
    unlocked=$now_unlocked
    best=$now_best
done
echo "$kills kills in plays of ${play_ms} ms, $cleared of them after a clear; stage $unlocked unlocked"
