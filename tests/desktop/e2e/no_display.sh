# Without a display and without --headless: one message saying how to run headless, exit code 1.
source "$(dirname "$0")/common.sh"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= "$wexolo" --mute --frames 5 --data-dir data >out.txt \
    2>err.txt || status=$?
[ "$status" = 1 ] || fail "exit code $status, not 1"
grep -q -- '--headless' err.txt || fail "the message does not say how to run headless: $(cat err.txt)"
[ "$(wc -l <err.txt)" = 1 ] || fail "more than one message: $(cat err.txt)"
echo "no display: $(cat err.txt)"
