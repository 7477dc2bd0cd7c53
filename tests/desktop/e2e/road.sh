# The road from the title to a stage's solution, shared by the tests that play the desktop game.
# Sourced after setting $resources, the resources folder whose stage maps are played.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Window units of the buttons on the default 450x800 window (320 x 569 window units), from the screens'
# layouts: the title's start button, stage select's first row of stage buttons, the clear screen's
# title button.
title_start="84 171"
stage_button_y=396
stage_button_x() { echo $((36 + ($1 - 1) * 62)); }

# The touch that clears stage N of $resources, from its map's "solution" property ("x,y" in window
# units).
stage_solution() {
    local map value
    map=$(printf '%s/data/stage_%02d.tmx' "$resources" "$1")
    [ -f "$map" ] || fail "no map $map"
    value=$(sed -n 's/.*<property name="solution" value="\([^"]*\)".*/\1/p' "$map" | head -n 1)
    [ -n "$value" ] || fail "$map has no \"solution\" property"
    echo "${value/,/ }"
}

# Title -> start -> stage select -> stage N -> tap to start -> the solution touch, each a press and a
# release two frames apart, with time for the fades between.
road_script() {
    local stage=$1 solution
    solution=$(stage_solution "$stage")
    cat <<SCRIPT
# title: start
30 down $title_start
32 up $title_start
# stage select: stage $stage
100 down $(stage_button_x "$stage") $stage_button_y
102 up $(stage_button_x "$stage") $stage_button_y
# tap to start
170 down 160 300
172 up 160 300
# the bomb
200 down $solution
202 up $solution
SCRIPT
}
