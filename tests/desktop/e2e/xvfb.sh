# The virtual display of the tests that play the game in a real window, sourced after common.sh. Where
# Xvfb cannot start it calls the test's own skip.

# Starts Xvfb with one screen of the given WIDTHxHEIGHTxDEPTH, its process id in $xvfb and $DISPLAY
# set to it.
start_xvfb() {
    exec 3<> >(:)
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset >xvfb.log 2>&1 &
    xvfb=$!
    local number=""
    read -r -t 10 number <&3 || true
    [ -n "$number" ] || skip "Xvfb did not start: $(cat xvfb.log)"
    export DISPLAY=":$number"
}
