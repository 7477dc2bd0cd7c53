# Without a display and without --headless: one message saying how to run headless, exit code 1, the
# data directory untouched. Both when no display is named and when the named one is not there.
source "$(dirname "$0")/common.sh"

# A display number no server listens on.
absent=":$(( ($$ % 5000) + 3000 ))"
[ ! -e "/tmp/.X11-unix/X${absent#:}" ] || fail "display $absent is in use here"
for display in none "$absent"; do
    environment=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=)
    [ "$display" = none ] || environment=(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR \
        DISPLAY="$display")
    status=0
    "${environment[@]}" "$wexolo" --mute --frames 5 --data-dir data >out.txt 2>err.txt || status=$?
    [ "$status" = 1 ] || fail "display $display: exit code $status, not 1"
    grep -q -- '--headless' err.txt || fail "display $display: the message does not say how to run headless: $(cat err.txt)"
    [ "$(wc -l <err.txt)" = 1 ] || fail "display $display: more than one message: $(cat err.txt)"
    [ ! -e data ] || fail "display $display: touched the data directory"
done
echo "no display: $(cat err.txt)"
