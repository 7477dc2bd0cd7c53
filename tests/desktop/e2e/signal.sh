# A headless run without a frame limit ends cleanly on SIGTERM: exit code 0, the screenshot of its last
# frame written, the settings store closed (its journal folded back).
source "$(dirname "$0")/common.sh"

"$wexolo" --headless --mute --data-dir data --screenshot last.png 2>err.txt &
pid=$!
for _ in $(seq 100); do
    [ -e data/UserDefault.sqlite ] && break
    sleep 0.1
done
sleep 1
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "exit code $status after SIGTERM: $(cat err.txt)"
[ -s last.png ] || fail "no screenshot of the last frame"
[ -s data/UserDefault.sqlite ] || fail "no settings store"
[ ! -s data/UserDefault.sqlite-wal ] || fail "the settings store was left open"
echo "SIGTERM ended the run cleanly"
